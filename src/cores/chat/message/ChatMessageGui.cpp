/*
 * Wraps a message core in a handle owned by the JavaScript engine, so garbage collection destroys
 * it and drops its share of the core.
 */
#include "ChatMessageGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

ChatMessageGui::ChatMessageGui(QSharedPointer<ChatMessageCore> core) : QObject(nullptr), mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    // Only the thread an object lives in may move it, so the handle leaves the SDK thread here.
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

ChatMessageGui::~ChatMessageGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}
