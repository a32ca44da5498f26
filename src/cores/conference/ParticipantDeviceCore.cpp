/*
 * Mirrors one device of a conference member for the interface. The constructor copies the device's
 * state in the SDK thread and wraps the device in a model; setSelf then subscribes to that model
 * and create moves the core to the GUI thread. Each report from the model is handled in the same
 * pattern: values are read beside the engine, then sent across to setters that signal only real
 * changes. A core built from a null device has no model and therefore receives no updates.
 */
#include "ParticipantDeviceCore.hpp"

#include "App.hpp"
#include "QObjectPointer.hpp"
#include "Thread.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>

#include <parlovox/address.hh>
#include <parlovox/participant.hh>

QSharedPointer<ParticipantDeviceCore>
ParticipantDeviceCore::create(const std::shared_ptr<parlovox::ParticipantDevice> &device, const bool &isMe) {
    // Deletion is posted to the core's own thread, so the main-thread check in the destructor
    // holds wherever the last reference is released.
    QSharedPointer<ParticipantDeviceCore> core(new ParticipantDeviceCore(device, isMe), &QObject::deleteLater);
    core->setSelf(core);
    // Wiring is done before this move; afterwards the calling thread may no longer move the core.
    core->moveToThread(App::getInstance()->thread());
    return core;
}

ParticipantDeviceCore::ParticipantDeviceCore(const std::shared_ptr<parlovox::ParticipantDevice> &device,
                                             const bool &isMe)
    : QObject(nullptr), mIsMe(isMe) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Thread::mustBeInParlovoxThread(getClassName());
    // What follows needs a device. With null, the members keep their defaults apart from mIsMe,
    // and the missing model is what setSelf and the destructor test for.
    if (!device)
        return;
    mName = Utils::toQString(device->getName());
    auto address = device->getAddress();
    if (address) {
        // Two forms are kept: the complete address, and the bare URI without display name.
        mUniqueAddress = Utils::toQString(address->asString());
        mAddress = Utils::toQString(address->asStringUriOnly());
    }
    auto participant = device->getParticipant();
    auto participantAddress = participant ? participant->getAddress() : nullptr;
    // The member's name comes from the participant's address, not the device's; the lookup by
    // device address is used only when that gives no text.
    if (participantAddress)
        mDisplayName = Utils::toQString(participantAddress->getDisplayName());
    if (mDisplayName.isEmpty())
        mDisplayName = ToolModel::getDisplayName(address);
    mIsMuted = device->getIsMuted();
    mIsSpeaking = device->getIsSpeaking();
    mParticipantDeviceModel = makeQObject_ptr<ParticipantDeviceModel>(device);
    // The model gets a shared pointer to itself once it is owned by one, which its constructor
    // could not provide.
    mParticipantDeviceModel->setSelf(mParticipantDeviceModel);
    mState = ParlovoxEnums::fromSdk(device->getState());
    qDebug().noquote() << log().arg(QStringLiteral("Address = ")) << mAddress;
    // A focus names a device by the contact its session came from, which is not always an account's identity.
    mIsLocal = address && (ToolModel::findAccount(address) != nullptr || ToolModel::isMe(address));
    // Read through the model, as in the later reports, so the first value and the updates follow
    // the same rule.
    mIsVideoEnabled = mParticipantDeviceModel->isVideoEnabled();
    mIsPaused = device->getState() == parlovox::ParticipantDevice::State::Left ||
                device->getState() == parlovox::ParticipantDevice::State::OnHold;
    mSecurityLevel = mParticipantDeviceModel->getSecurityLevel();
    mTimeOfJoining = static_cast<time_t>(mParticipantDeviceModel->getTimeOfJoining());
}

ParticipantDeviceCore::~ParticipantDeviceCore() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    // The model is null for a core built without a device.
    if (mParticipantDeviceModel)
        mParticipantDeviceModel->removeListener();
    // Dropped before the model, so the connection does not outlast this core's hold on what it
    // connects.
    mParticipantDeviceModelConnection = nullptr;
    mParticipantDeviceModel = nullptr;
}

void ParticipantDeviceCore::setSelf(QSharedPointer<ParticipantDeviceCore> me) {
    // Leaves the connection null too, as there is nothing to listen to.
    if (!mParticipantDeviceModel)
        return;
    mParticipantDeviceModelConnection =
        SafeConnection<ParticipantDeviceCore, ParticipantDeviceModel>::create(me, mParticipantDeviceModel);
    auto connection = mParticipantDeviceModelConnection.get();
    // A plain pointer, so the handlers do not share ownership of the core.
    ParticipantDeviceCore *core = this;
    connection->makeConnectToCore(&ParticipantDeviceModel::isSpeakingChanged, [connection, core](bool speaking) {
        connection->invokeToCore([core, speaking]() { core->setIsSpeaking(speaking); });
    });
    // The engine tells no change of a device's level by itself: it is read again with each report of the device.
    const auto readSecurity = [connection, core]() {
        // The level is read before the hop, while still on the model's side; the core receives
        // just a number.
        const int level = core->getModel()->getSecurityLevel();
        connection->invokeToCore([core, level]() { core->setSecurityLevel(level); });
    };
    connection->makeConnectToCore(&ParticipantDeviceModel::isMutedChanged,
                                  [connection, core, readSecurity](bool muted) {
                                      connection->invokeToCore([core, muted]() { core->setIsMuted(muted); });
                                      readSecurity();
                                  });
    connection->makeConnectToCore(&ParticipantDeviceModel::stateChanged,
                                  [connection, core, readSecurity](ParlovoxEnums::ParticipantDeviceState state) {
                                      // A state change can alter whether video is shown, so this
                                      // is read again along with the new state.
                                      const bool video = core->getModel()->isVideoEnabled();
                                      // State and video travel in one call, so no other queued
                                      // call can run between the two updates.
                                      connection->invokeToCore([core, state, video]() {
                                          core->onStateChanged(state);
                                          core->setIsVideoEnabled(video);
                                      });
                                      // Sent separately: the level may reach the interface shortly
                                      // after the state.
                                      readSecurity();
                                  });
    connection->makeConnectToCore(&ParticipantDeviceModel::streamCapabilityChanged,
                                  [connection, core, readSecurity](parlovox::StreamType) {
                                      // The stream type is ignored. The video state is read afresh
                                      // whichever stream changed, and a report that leaves it the
                                      // same, such as one about audio, ends in the setter without
                                      // a signal.
                                      const bool video = core->getModel()->isVideoEnabled();
                                      connection->invokeToCore([core, video]() { core->setIsVideoEnabled(video); });
                                      readSecurity();
                                  });
    connection->makeConnectToCore(&ParticipantDeviceModel::streamAvailabilityChanged,
                                  [connection, core, readSecurity](parlovox::StreamType) {
                                      // Availability can change while capability stays the same,
                                      // so both reports lead to the same reading.
                                      const bool video = core->getModel()->isVideoEnabled();
                                      connection->invokeToCore([core, video]() { core->setIsVideoEnabled(video); });
                                      readSecurity();
                                  });
}

void ParticipantDeviceCore::onStateChanged(ParlovoxEnums::ParticipantDeviceState state) {
    // The pause flag is set before the state, so a slot on stateChanged already finds it updated.
    // For example, going from OnHold to Present emits isPausedChanged first, then stateChanged.
    // States other than these two leave the flag as it was.
    if (state == ParlovoxEnums::ParticipantDeviceState::Present)
        setPaused(false);
    else if (state == ParlovoxEnums::ParticipantDeviceState::OnHold)
        setPaused(true);
    setState(state);
}

// Generates setters that return early on an equal value; the handlers above rely on this, since
// they resend values without checking whether they differ.
#define QUILBEX7_DEVICE_SETTER(Setter, Type, member, signal)                                                           \
    void ParticipantDeviceCore::Setter(Type value) {                                                                   \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        emit signal();                                                                                                 \
    }

QUILBEX7_DEVICE_SETTER(setIsLocal, bool, mIsLocal, isLocalChanged)
QUILBEX7_DEVICE_SETTER(setPaused, bool, mIsPaused, isPausedChanged)
QUILBEX7_DEVICE_SETTER(setIsSpeaking, bool, mIsSpeaking, isSpeakingChanged)
QUILBEX7_DEVICE_SETTER(setIsMuted, bool, mIsMuted, isMutedChanged)
QUILBEX7_DEVICE_SETTER(setState, ParlovoxEnums::ParticipantDeviceState, mState, stateChanged)
QUILBEX7_DEVICE_SETTER(setSecurityLevel, int, mSecurityLevel, securityLevelChanged)
#undef QUILBEX7_DEVICE_SETTER

void ParticipantDeviceCore::setIsVideoEnabled(bool enabled) {
    // Comes before the log line as well, so repeated reports of the same video state leave no
    // trace.
    if (mIsVideoEnabled == enabled)
        return;
    mIsVideoEnabled = enabled;
    qDebug().noquote() << log().arg(Q_FUNC_INFO) << mAddress << enabled;
    emit videoEnabledChanged();
}
