/*
 * Wraps a shared entry for QML, whose collector owns the handle; one made in the SDK thread moves
 * to the GUI thread, where it must be destroyed.
 */
#include "CallHistoryGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

CallHistoryGui::CallHistoryGui(QSharedPointer<CallHistoryCore> core) : QObject(nullptr), mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

CallHistoryGui::~CallHistoryGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}
