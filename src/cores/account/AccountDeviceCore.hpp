#pragma once

#include "AbstractObject.hpp"

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AccountDeviceModel;

namespace parlovox {
class AccountDevice;
} // namespace parlovox

// One device the account service lists for an account, as the interface shows it: a snapshot taken once.
class AccountDeviceCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(AccountDeviceCore)
    Q_PROPERTY(QString deviceName READ getDeviceName CONSTANT FINAL)
    Q_PROPERTY(QString userAgent READ getUserAgent CONSTANT FINAL)
    Q_PROPERTY(QDateTime lastUpdateTimestamp READ getLastUpdateTimestamp CONSTANT FINAL)

public:
    // In the SDK thread; the core comes back already living in the GUI thread.
    static QSharedPointer<AccountDeviceCore> create(const std::shared_ptr<parlovox::AccountDevice> &device);

    explicit AccountDeviceCore(const std::shared_ptr<parlovox::AccountDevice> &device);
    ~AccountDeviceCore() override;

    QString getDeviceName() const;
    QString getUserAgent() const;
    // In the local time zone.
    QDateTime getLastUpdateTimestamp() const;
    const std::shared_ptr<AccountDeviceModel> &getModel() const;

private:
    QString mDeviceName;
    QString mUserAgent;
    QDateTime mLastUpdateTimestamp;
    std::shared_ptr<AccountDeviceModel> mAccountDeviceModel;
};
