/*
 * Builds the handle in whichever thread needs it and hands it to the JavaScript engine, which
 * later deletes it.
 */
#include "ChatMessageContentGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

ChatMessageContentGui::ChatMessageContentGui(QSharedPointer<ChatMessageContentCore> core)
    : QObject(nullptr), mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    // Moving a handle made in the SDK thread lets the destructor's main thread check hold.
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

ChatMessageContentGui::~ChatMessageContentGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

ChatMessageContentCore *ChatMessageContentGui::getCore() const {
    return mCore.get();
}
