/*
 * Keeps a shared reference to one device and hands it back; construction is checked to happen in
 * the SDK thread.
 */
#include "AccountDeviceModel.hpp"

#include "Thread.hpp"

AccountDeviceModel::AccountDeviceModel(const std::shared_ptr<parlovox::AccountDevice> &device, QObject *parent)
    : QObject(parent), mDevice(device) {
    Thread::mustBeInParlovoxThread(getClassName());
}

AccountDeviceModel::~AccountDeviceModel() = default;

std::shared_ptr<parlovox::AccountDevice> AccountDeviceModel::getDevice() const {
    return mDevice;
}
