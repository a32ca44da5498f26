/*
 * Wraps a contact core in an object QML can hold and relays the core's stored-state signal; both
 * constructors connect it, the second only when given a core.
 */
#include "FriendGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

FriendGui::FriendGui(QObject *parent) : QObject(parent) {
    Thread::mustBeInMainThread(getClassName());
    mCore = FriendCore::create(nullptr, true, 0);
    connect(mCore.get(), &FriendCore::isStoredChanged, this, &FriendGui::isStoredChanged);
}

FriendGui::FriendGui(QSharedPointer<FriendCore> core) : QObject(nullptr), mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    // Only the thread an object lives in may move it away, so this happens during construction.
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
    if (mCore) {
        connect(mCore.get(), &FriendCore::isStoredChanged, this, &FriendGui::isStoredChanged);
        // A search row gets its model once QML holds it.
        mCore->wire();
    }
}

FriendGui::~FriendGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}
