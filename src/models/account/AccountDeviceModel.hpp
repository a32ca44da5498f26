#pragma once

#include "AbstractObject.hpp"

#include <QObject>

#include <memory>

namespace parlovox {
class AccountDevice;
} // namespace parlovox

// Holds, in the SDK thread, one device the account service lists for an account, so that it can be deleted.
class AccountDeviceModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(AccountDeviceModel)

public:
    explicit AccountDeviceModel(const std::shared_ptr<parlovox::AccountDevice> &device, QObject *parent = nullptr);
    ~AccountDeviceModel() override;

    std::shared_ptr<parlovox::AccountDevice> getDevice() const;

private:
    const std::shared_ptr<parlovox::AccountDevice> mDevice;
};
