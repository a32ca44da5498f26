#include "AccountDeviceCore.hpp"

#include "App.hpp"
#include "Thread.hpp"
#include "models/account/AccountDeviceModel.hpp"
#include "tools/Utils.hpp"

#include <QJSEngine>

#include <parlovox/account_device.hh>

QSharedPointer<AccountDeviceCore> AccountDeviceCore::create(const std::shared_ptr<parlovox::AccountDevice> &device) {
    Thread::mustBeInParlovoxThread(QString::fromLatin1(Q_FUNC_INFO));
    QSharedPointer<AccountDeviceCore> core(new AccountDeviceCore(device), &QObject::deleteLater);
    core->moveToThread(App::getInstance()->thread());
    return core;
}

AccountDeviceCore::AccountDeviceCore(const std::shared_ptr<parlovox::AccountDevice> &device) : QObject(nullptr) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Thread::mustBeInParlovoxThread(getClassName());
    mAccountDeviceModel = std::shared_ptr<AccountDeviceModel>(new AccountDeviceModel(device),
                                                              [](AccountDeviceModel *model) { model->deleteLater(); });
    if (device) {
        mDeviceName = Utils::toQString(device->getName());
        mUserAgent = Utils::toQString(device->getUserAgent());
        mLastUpdateTimestamp = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(device->getLastUpdateTimestamp()));
    }
}

AccountDeviceCore::~AccountDeviceCore() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
}

QString AccountDeviceCore::getDeviceName() const {
    return mDeviceName;
}

QString AccountDeviceCore::getUserAgent() const {
    return mUserAgent;
}

QDateTime AccountDeviceCore::getLastUpdateTimestamp() const {
    return mLastUpdateTimestamp;
}

const std::shared_ptr<AccountDeviceModel> &AccountDeviceCore::getModel() const {
    return mAccountDeviceModel;
}
