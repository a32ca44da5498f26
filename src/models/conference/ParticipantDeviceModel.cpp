/*
 * Presents one conference device to the interface: getters read the engine's current value on
 * every call and convert it to Qt or application types, and engine callbacks become signals. The
 * getters expect the SDK thread. Callbacks need setSelf after construction, since the constructor
 * registers no listener. Stream signals name just the stream type, so a receiver asks again, for
 * instance through isVideoEnabled.
 */
#include "ParticipantDeviceModel.hpp"

#include "Thread.hpp"
#include "models/text/TextBridge.hpp"

#include <QDebug>

#include <parlovox/address.hh>

namespace {
// Gives the URI alone, without the display name, and an empty string when the device or its
// address is missing.
QString uriOf(const std::shared_ptr<parlovox::ParticipantDevice> &device) {
    auto address = device ? device->getAddress() : nullptr;
    return address ? TextBridge::toQString(address->asStringUriOnly()) : QString();
}
} // namespace

ParticipantDeviceModel::ParticipantDeviceModel(const std::shared_ptr<parlovox::ParticipantDevice> &device)
    : ::Listener<parlovox::ParticipantDevice, parlovox::ParticipantDeviceListener>(device) {
    Thread::mustBeInParlovoxThread(getClassName());
}

// Needs the model's own shared pointer, which the constructor cannot have. The listener shares
// that ownership while pointing at the listener base; passing null hands setListener a null
// listener instead.
void ParticipantDeviceModel::setSelf(const std::shared_ptr<ParticipantDeviceModel> &me) {
    setListener(me ? std::shared_ptr<parlovox::ParticipantDeviceListener>(me, me.get()) : nullptr);
}

QString ParticipantDeviceModel::getAddress() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return uriOf(mMonitor);
}

// The display name comes from the device's address, whereas getName returns the name of the device
// itself.
QString ParticipantDeviceModel::getDisplayName() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto address = mMonitor->getAddress();
    return address ? TextBridge::toQString(address->getDisplayName()) : QString();
}

QString ParticipantDeviceModel::getName() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return TextBridge::toQString(mMonitor->getName());
}

bool ParticipantDeviceModel::getIsMuted() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mMonitor->getIsMuted();
}

bool ParticipantDeviceModel::getIsSpeaking() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mMonitor->getIsSpeaking();
}

// Paused covers two cases: a device that is not in the conference, whatever its state, and one
// that is in it but OnHold.
bool ParticipantDeviceModel::getPaused() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return !mMonitor->isInConference() || mMonitor->getState() == parlovox::ParticipantDevice::State::OnHold;
}

int ParticipantDeviceModel::getSecurityLevel() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return static_cast<int>(mMonitor->getSecurityLevel());
}

ParlovoxEnums::ParticipantDeviceState ParticipantDeviceModel::getState() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return ParlovoxEnums::fromSdk(mMonitor->getState());
}

qint64 ParticipantDeviceModel::getTimeOfJoining() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return static_cast<qint64>(mMonitor->getTimeOfJoining());
}

// Tells whether the device's video can be shown, which takes three things at once: it is in the
// conference, its video stream is available, and its capability includes sending. With RecvOnly
// the answer is false even if the stream is available.
bool ParticipantDeviceModel::isVideoEnabled() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto capability = mMonitor->getStreamCapability(parlovox::StreamType::Video);
    return mMonitor->isInConference() && mMonitor->getStreamAvailability(parlovox::StreamType::Video) &&
           (capability == parlovox::MediaDirection::SendRecv || capability == parlovox::MediaDirection::SendOnly);
}

void ParticipantDeviceModel::onIsSpeakingChanged(const std::shared_ptr<parlovox::ParticipantDevice> &, bool speaking) {
    emit isSpeakingChanged(speaking);
}

void ParticipantDeviceModel::onIsMuted(const std::shared_ptr<parlovox::ParticipantDevice> &, bool muted) {
    emit isMutedChanged(muted);
}

void ParticipantDeviceModel::onStateChanged(const std::shared_ptr<parlovox::ParticipantDevice> &device,
                                            parlovox::ParticipantDevice::State state) {
    qDebug().noquote() << log().arg(Q_FUNC_INFO) << uriOf(device) << static_cast<int>(state);
    // Converted by the same fromSdk as in getState, so signal and getter use one set of values.
    emit stateChanged(ParlovoxEnums::fromSdk(state));
}

void ParticipantDeviceModel::onStreamCapabilityChanged(const std::shared_ptr<parlovox::ParticipantDevice> &device,
                                                       parlovox::MediaDirection direction, parlovox::StreamType type) {
    qDebug().noquote() << log().arg(Q_FUNC_INFO) << uriOf(device) << static_cast<int>(direction)
                       << static_cast<int>(type);
    // The direction goes to the log and not into the signal.
    emit streamCapabilityChanged(type);
}

void ParticipantDeviceModel::onStreamAvailabilityChanged(const std::shared_ptr<parlovox::ParticipantDevice> &device,
                                                         bool available, parlovox::StreamType type) {
    qDebug().noquote() << log().arg(Q_FUNC_INFO) << uriOf(device) << available << static_cast<int>(type);
    // As with capability, the new value is logged and the type alone is sent; a video change of
    // either kind can alter isVideoEnabled.
    emit streamAvailabilityChanged(type);
}
