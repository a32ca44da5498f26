#include "AccountDeviceGui.hpp"

#include "App.hpp"
#include "Thread.hpp"

#include <QJSEngine>

AccountDeviceGui::AccountDeviceGui(QSharedPointer<AccountDeviceCore> core) : QObject(nullptr), mCore(std::move(core)) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
    if (Thread::isInParlovoxThread())
        moveToThread(App::getInstance()->thread());
}

AccountDeviceGui::~AccountDeviceGui() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

AccountDeviceCore *AccountDeviceGui::getCore() const {
    return mCore.get();
}
