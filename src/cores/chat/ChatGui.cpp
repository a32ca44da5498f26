/*
 * Wraps a shared conversation core for QML's JavaScript engine to own, moving itself to the
 * application's thread when built in the SDK thread.
 */
#include "ChatGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

ChatGui::ChatGui(QSharedPointer<ChatCore> core) : QObject(nullptr), mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

ChatGui::~ChatGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}
