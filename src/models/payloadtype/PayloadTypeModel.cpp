/*
 * Gives Qt-typed access to one engine codec. No value is kept here: each getter asks the engine
 * object again, so changes made elsewhere are seen at the next read. Methods must be called in the
 * SDK thread, construction and destruction included.
 */
#include "PayloadTypeModel.hpp"

#include "Thread.hpp"
#include "models/text/TextBridge.hpp"

#include <parlovox/payload_type.hh>

// The codec must not be null, since the methods below dereference it without a test.
PayloadTypeModel::PayloadTypeModel(const std::shared_ptr<parlovox::PayloadType> &payloadType)
    : QObject(nullptr), mPayloadType(payloadType) {
    Thread::mustBeInParlovoxThread(getClassName());
}

PayloadTypeModel::~PayloadTypeModel() {
    Thread::mustBeInParlovoxThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
}

int PayloadTypeModel::getClockRate() const {
    Thread::mustBeInParlovoxThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
    return mPayloadType->getClockRate();
}

bool PayloadTypeModel::getEnabled() const {
    Thread::mustBeInParlovoxThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
    return mPayloadType->enabled();
}

QString PayloadTypeModel::getEncoderDescription() const {
    Thread::mustBeInParlovoxThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
    return TextBridge::toQString(mPayloadType->getEncoderDescription());
}

QString PayloadTypeModel::getMimeType() const {
    Thread::mustBeInParlovoxThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
    return TextBridge::toQString(mPayloadType->getMimeType());
}

QString PayloadTypeModel::getRecvFmtp() const {
    Thread::mustBeInParlovoxThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
    return TextBridge::toQString(mPayloadType->getRecvFmtp());
}

void PayloadTypeModel::setEnabled(const bool &enabled) {
    Thread::mustBeInParlovoxThread(log().arg(QString::fromLatin1(Q_FUNC_INFO)));
    // Compares with the engine's current value, so setting the same value twice emits
    // enabledChanged once at most. This also stops a loop when a listener writes the value back.
    if (enabled == getEnabled())
        return;
    mPayloadType->enable(enabled);
    // Sent after the engine call, so a listener that calls getEnabled reads the engine's state
    // after the switch.
    emit enabledChanged(enabled);
}
