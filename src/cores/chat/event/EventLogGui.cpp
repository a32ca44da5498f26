/*
 * Wraps a history item in a handle that the QML engine owns and may collect, and makes sure that
 * it lives in the GUI thread.
 */
#include "EventLogGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

EventLogGui::EventLogGui(QSharedPointer<EventLogCore> core) : QObject(nullptr), mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    // The destructor insists on the GUI thread, so a handle made in the SDK thread is moved there
    // at once.
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

EventLogGui::~EventLogGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}
