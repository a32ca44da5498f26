#include "AccountGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

AccountGui::AccountGui(QSharedPointer<AccountCore> core) : QObject(nullptr), mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

AccountGui::~AccountGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

AccountCore *AccountGui::getCore() const {
    return mCore.get();
}

QSharedPointer<AccountCore> AccountGui::getSharedCore() const {
    return mCore;
}
