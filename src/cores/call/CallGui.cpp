/*
 * Gives QML ownership of each handle and moves one built in the SDK thread to the GUI thread,
 * where it must be destroyed.
 */
#include "CallGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

CallGui::CallGui(QSharedPointer<CallCore> core) : mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

CallGui::~CallGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}
