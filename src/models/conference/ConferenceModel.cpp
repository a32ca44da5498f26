/*
 * Wraps one engine conference for the interface: requests go down to mMonitor or to the call
 * behind it, and engine callbacks come back up, mostly logged and then re-emitted as Qt signals.
 * The callbacks need the listener that create() attaches, so a model built by its constructor
 * alone is not yet registered. Membership and role changes pass refusedForNonAdmin first. Changes
 * to layout, sharing or record file share one path: take parameters from the call, alter them,
 * then hand them to update(). isScreenSharingEnabledChanged also loops back into this model, which
 * adapts the layout.
 */
#include "ConferenceModel.hpp"

#include "QObjectPointer.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/text/TextBridge.hpp"
#include "models/tool/ToolModel.hpp"

#include <QDebug>

#include <algorithm>

#include <parlovox/address.hh>
#include <parlovox/audio_device.hh>
#include <parlovox/call.hh>
#include <parlovox/call_params.hh>
#include <parlovox/core.hh>
#include <parlovox/participant.hh>

namespace {
// Gives the complete address text for the logs; a null device or a device without an address
// yields an empty string, so the callbacks can log either without a check of their own.
QString fullAddressOf(const std::shared_ptr<const parlovox::ParticipantDevice> &device) {
    auto address = device ? device->getAddress() : nullptr;
    return address ? TextBridge::toQString(address->asString()) : QString();
}

// Counts the devices of the conference's local member, with 0 for a null conference or one that
// has no local member. A result above 0 therefore also tells that both pointers were there.
int localDeviceCount(const std::shared_ptr<parlovox::Conference> &conference) {
    auto me = conference ? conference->getMe() : nullptr;
    return me ? static_cast<int>(me->getDevices().size()) : 0;
}
} // namespace

ConferenceModel::ConferenceModel(const std::shared_ptr<parlovox::Conference> &conference)
    : ::Listener<parlovox::Conference, parlovox::ConferenceListener>(conference) {
    Thread::mustBeInParlovoxThread(getClassName());
    qDebug() << "[ConferenceModel] new" << this << ", SDKModel=" << conference.get();
    // The model listens to its own signal, so each place that emits it also runs the layout
    // change: the sharing callback, the removal of a sharing device, and the Created state. The
    // slot takes no argument, so the signal's bool is dropped.
    connect(this, &ConferenceModel::isScreenSharingEnabledChanged, this,
            &ConferenceModel::onIsScreenSharingEnabledChanged);
}

// Destruction is bound to the SDK thread just as construction is; the "~" tells the two apart in
// the name given to the check.
ConferenceModel::~ConferenceModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
}

std::shared_ptr<ConferenceModel> ConferenceModel::create(const std::shared_ptr<parlovox::Conference> &conference) {
    auto model = makeQObject_ptr<ConferenceModel>(conference);
    // The listener pointer shares ownership with the model but points at its ConferenceListener
    // base. It needs the finished shared pointer, which does not exist yet while the constructor
    // runs, so the registration is done here.
    model->setListener(std::shared_ptr<parlovox::ConferenceListener>(model, model.get()));
    return model;
}

// Decides for getShownSpeaker whether a device may be shown. Null gives false, so engine answers
// can be passed in unchecked, and either of the two identity tests is enough to rule a device out.
bool ConferenceModel::isOtherMembersDevice(const std::shared_ptr<parlovox::ParticipantDevice> &device) const {
    // The server may name this user's device by the account's identity rather than by its contact address, which
    // is all isMe knows; the conference itself knows which devices are its local member's.
    return device && !ToolModel::isMe(device->getAddress()) && !ToolModel::isLocal(mMonitor, device);
}

// Tries its candidates in order and returns the first that fits. Example: A speaks and is
// remembered; then this user speaks, the active speaker is an own device and is skipped, and A is
// returned while still listed. Once A has left, the first other member's device is taken. Not
// const, because it updates mLastOtherSpeaker.
std::shared_ptr<parlovox::ParticipantDevice> ConferenceModel::getShownSpeaker() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // A shared screen wins over speech and is returned without being remembered, so when the share
    // ends the choice falls back on whoever spoke, not on who shared.
    if (auto screen = mMonitor->getScreenSharingParticipantDevice(); isOtherMembersDevice(screen))
        return screen;
    if (auto speaker = mMonitor->getActiveSpeakerParticipantDevice(); isOtherMembersDevice(speaker)) {
        // This is the one place where the memory is written, so it follows the calls to this
        // method and not the engine's speaker events: a speaker who came and went between two
        // calls is not remembered.
        mLastOtherSpeaker = speaker;
        return speaker;
    }
    const auto devices = mMonitor->getParticipantDeviceList();
    // The weak pointer does not keep the device alive, so lock() may give null. A device that
    // someone else still holds can outlive its place in the conference, hence the search in the
    // current list as well.
    if (auto last = mLastOtherSpeaker.lock(); last && std::find(devices.begin(), devices.end(), last) != devices.end())
        return last;
    for (const auto &device : devices)
        if (isOtherMembersDevice(device))
            return device;
    // Reached when no listed device belongs to another member, for example while this user is
    // alone; callers must expect null.
    return nullptr;
}

// A conference whose local participant is no administrator: the server refuses the change anyway, so it is not
// asked.
bool ConferenceModel::refusedForNonAdmin(const char *request) const {
    // A conference that reports no local member counts as one without administrator rights, so the
    // request is refused then too.
    auto me = mMonitor->getMe();
    if (me && me->isAdmin())
        return false;
    auto address = mMonitor->getConferenceAddress();
    // The two-string form of arg fills %1 and %2 in a single pass, so a percent sequence inside
    // the address is not taken for another placeholder. A missing conference address is logged as
    // empty text.
    qWarning().noquote() << log().arg(
        QStringLiteral("%1 refused: the local participant is no administrator of %2")
            .arg(QString::fromLatin1(request),
                 address ? TextBridge::toQString(address->asStringUriOnly()) : QString()));
    return true;
}

// A refusal shows up in the log alone: the method returns nothing, so the caller cannot tell it
// from an invitation that was passed on. The other guarded requests behave the same way.
void ConferenceModel::addParticipant(const std::shared_ptr<parlovox::Address> &address) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (refusedForNonAdmin("Invitation"))
        return;
    mMonitor->addParticipant(address);
}

void ConferenceModel::removeParticipant(const std::shared_ptr<parlovox::Address> &address) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // The null test comes first, so a missing address returns quietly, without the refusal being
    // evaluated or logged.
    if (!address || refusedForNonAdmin("Participant removal"))
        return;
    // The match is an exact comparison of URI texts, so two spellings of one address count as
    // different. The text is built once, ahead of the loop.
    const std::string uri = address->asStringUriOnly();
    for (const auto &participant : mMonitor->getParticipantList()) {
        auto participantAddress = participant ? participant->getAddress() : nullptr;
        // The loop goes on after a match, so several participants listed under the same URI are
        // all removed; with no match nothing happens and nothing is logged.
        if (participantAddress && participantAddress->asStringUriOnly() == uri)
            mMonitor->removeParticipant(participant);
    }
}

// For callers that already hold the participant: that very entry is handed to the engine, with no
// search by URI.
void ConferenceModel::removeParticipant(const std::shared_ptr<parlovox::Participant> &participant) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (refusedForNonAdmin("Participant removal"))
        return;
    mMonitor->removeParticipant(participant);
}

void ConferenceModel::setParticipantAdminStatus(std::shared_ptr<parlovox::Participant> participant, bool status) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (refusedForNonAdmin("Administrator change"))
        return;
    mMonitor->setParticipantAdminStatus(std::move(participant), status);
}

// Counts devices, not people: one member joined from two devices and another from one give 3. The
// callbacks below send this fresh count instead of adding or subtracting one themselves.
int ConferenceModel::getParticipantDeviceCount() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return static_cast<int>(mMonitor->getParticipantDeviceList().size());
}

// False when nobody shares and also when another member does; isScreenSharingEnabled tells those
// two cases apart.
bool ConferenceModel::isLocalScreenSharing() const {
    auto device = mMonitor->getScreenSharingParticipantDevice();
    return device && ToolModel::isLocal(mMonitor, device);
}

// True whoever shares, this user included. Unlike its neighbours it also accepts a model without a
// conference and answers false.
bool ConferenceModel::isScreenSharingEnabled() const {
    return mMonitor && mMonitor->getScreenSharingParticipant() != nullptr;
}

void ConferenceModel::toggleScreenSharing() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto sharing = mMonitor->getScreenSharingParticipantDevice();
    // While another member shares, the toggle does nothing: this user can neither stop that share
    // nor start one over it.
    if (sharing && !ToolModel::isLocal(mMonitor, sharing))
        return;
    // Past the check above, a sharing device can only be this user's own, so "nobody shares" means
    // start and anything else means stop.
    const bool start = !sharing;
    auto params = CoreModel::getInstance()->getCore()->createCallParams(mMonitor->getCall());
    // When stopping, this flag is the one thing altered; layout, video and direction stay as the
    // parameters came. The block below applies to a start alone.
    params->enableScreenSharing(start);
    if (start) {
        params->setConferenceVideoLayout(parlovox::Conference::Layout::ActiveSpeaker);
        params->enableVideo(true);
        const auto direction = params->getVideoDirection();
        // Sharing has to send video, but what is received must not change: RecvOnly becomes
        // SendRecv, SendRecv stays, and any other direction, such as Inactive, becomes SendOnly.
        params->setVideoDirection(direction == parlovox::MediaDirection::RecvOnly ||
                                          direction == parlovox::MediaDirection::SendRecv
                                      ? parlovox::MediaDirection::SendRecv
                                      : parlovox::MediaDirection::SendOnly);
    }
    // Parameters the engine holds invalid are dropped before they reach the call, which then goes
    // on unchanged.
    if (!params->isValid()) {
        qCritical().noquote() << log().arg(
            QStringLiteral("Cannot toggle screen sharing because parameters are invalid"));
        return;
    }
    auto call = mMonitor->getCall();
    if (!call) {
        qCritical().noquote() << log().arg(
            QStringLiteral("Cannot toggle screen sharing because call associated to this conference is null"));
        return;
    }
    // The setters above changed just the parameter object; this call is what asks for the change.
    // The log line after it records what was requested, not what was agreed.
    call->update(params);
    qInfo().noquote() << log().arg(QStringLiteral("Toggling screen sharing %1, direction=%2")
                                       .arg(start ? 1 : 0)
                                       .arg(static_cast<int>(params->getVideoDirection())));
}

// Runs for a share that starts and for one that ends alike, and does not look at which it was.
void ConferenceModel::onIsScreenSharingEnabledChanged() {
    auto call = mMonitor->getCall();
    // A conference whose call has ended has nothing left to show.
    if (!call)
        return;
    auto params = CoreModel::getInstance()->getCore()->createCallParams(call);
    qInfo().noquote() << log().arg(
        QStringLiteral("Old Layout=%1").arg(static_cast<int>(params->getConferenceVideoLayout())));
    // Both conditions must hold: Grid with video becomes ActiveSpeaker, while Grid without video
    // and the other layouts are kept.
    if (params->getConferenceVideoLayout() == parlovox::Conference::Layout::Grid && params->videoEnabled())
        params->setConferenceVideoLayout(parlovox::Conference::Layout::ActiveSpeaker);
    call->update(params);
}

// The signal is sent from here with the requested value, even if the microphone was already in
// that state.
void ConferenceModel::setMicrophoneMuted(bool isMuted) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->setMicrophoneMuted(isMuted);
    emit microphoneMutedChanged(isMuted);
}

std::shared_ptr<const parlovox::AudioDevice> ConferenceModel::getInputAudioDevice() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mMonitor->getInputAudioDevice();
}

std::shared_ptr<const parlovox::AudioDevice> ConferenceModel::getOutputAudioDevice() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mMonitor->getOutputAudioDevice();
}

void ConferenceModel::setInputAudioDevice(const std::shared_ptr<parlovox::AudioDevice> &device) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->setInputAudioDevice(device);
    // Listeners receive the device's name; choosing no device sends an empty string, since there
    // is no object to ask.
    emit inputAudioDeviceChanged(device ? device->getDeviceName() : std::string());
}

void ConferenceModel::setOutputAudioDevice(const std::shared_ptr<parlovox::AudioDevice> &device) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->setOutputAudioDevice(device);
    // As for the input device, a null choice is reported as an empty name.
    emit outputAudioDeviceChanged(device ? device->getDeviceName() : std::string());
}

std::shared_ptr<parlovox::ChatRoom> ConferenceModel::getChatRoom() const {
    return mMonitor->getChatRoom();
}

// Takes no path: the file is given separately through setRecordFile. Without a call the request
// ends in a warning and is not kept for later.
void ConferenceModel::startRecording() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto call = mMonitor->getCall())
        call->startRecording();
    else
        qWarning().noquote() << log().arg(QStringLiteral("No call to record the conference through"));
}

void ConferenceModel::setRecordFile(const std::string &path) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto call = mMonitor->getCall();
    // The path is not stored in the model, so one given while there is no call is lost and has to
    // be given again.
    if (!call) {
        qWarning().noquote() << log().arg(QStringLiteral("No call to record the conference through"));
        return;
    }
    auto params = CoreModel::getInstance()->getCore()->createCallParams(call);
    params->setRecordFile(path);
    // The path was written into a parameter object so far; without this update the call would not
    // be given it.
    call->update(params);
}

void ConferenceModel::stopRecording() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->stopRecording();
}

void ConferenceModel::terminate() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->terminate();
}

void ConferenceModel::onParticipantAdded(const std::shared_ptr<parlovox::Conference> &conference,
                                         const std::shared_ptr<parlovox::Participant> &participant) {
    auto address = participant ? participant->getAddress() : nullptr;
    qInfo().noquote() << "onParticipant Added"
                      << (address ? TextBridge::toQString(address->asStringUriOnly()) : QString());
    // The participant is announced first and the count second, so a listener that keeps a list has
    // the entry before it hears the new total.
    emit participantAdded(participant);
    emit participantDeviceCountChanged(conference, getParticipantDeviceCount());
}

void ConferenceModel::onParticipantRemoved(const std::shared_ptr<parlovox::Conference> &conference,
                                           const std::shared_ptr<const parlovox::Participant> &participant) {
    auto address = participant ? participant->getAddress() : nullptr;
    qInfo().noquote() << "onParticipant Removed"
                      << (address ? TextBridge::toQString(address->asStringUriOnly()) : QString());
    emit participantRemoved(participant);
    emit participantDeviceCountChanged(conference, getParticipantDeviceCount());
}

void ConferenceModel::onParticipantDeviceAdded(const std::shared_ptr<parlovox::Conference> &conference,
                                               const std::shared_ptr<parlovox::ParticipantDevice> &device) {
    qInfo().noquote() << "onParticipantDeviceAdded";
    // Usually this user has one device here; only with a second one, say mine = 2, are the
    // addresses listed. A count above 1 also implies a conference with a local member, which the
    // loop relies on.
    const int mine = localDeviceCount(conference);
    qInfo().noquote() << "Me devices : " << mine;
    if (mine > 1)
        for (const auto &own : conference->getMe()->getDevices())
            qDebug().noquote() << "\t--> " << fullAddressOf(own);
    emit participantDeviceAdded(device);
    emit participantDeviceCountChanged(conference, getParticipantDeviceCount());
}

void ConferenceModel::onParticipantDeviceRemoved(const std::shared_ptr<parlovox::Conference> &conference,
                                                 const std::shared_ptr<const parlovox::ParticipantDevice> &device) {
    qDebug().noquote() << "onParticipantDeviceRemoved: " << fullAddressOf(device) << " isInConf?["
                       << (device && device->isInConference()) << "]";
    qDebug().noquote() << "Me devices : " << localDeviceCount(conference);
    // A device that leaves while still sharing takes its share with it, so the end is announced
    // here, ahead of the removal itself. Through the constructor's connection this also runs the
    // layout change.
    if (device && device->screenSharingEnabled())
        emit isScreenSharingEnabledChanged(false);
    emit participantDeviceRemoved(conference, device);
    emit participantDeviceCountChanged(conference, getParticipantDeviceCount());
}

void ConferenceModel::onParticipantAdminStatusChanged(const std::shared_ptr<parlovox::Conference> &,
                                                      const std::shared_ptr<const parlovox::Participant> &participant) {
    qInfo().noquote() << "onParticipantAdminStatusChanged";
    emit participantAdminStatusChanged(participant);
}

void ConferenceModel::onParticipantDeviceStateChanged(const std::shared_ptr<parlovox::Conference> &conference,
                                                      const std::shared_ptr<const parlovox::ParticipantDevice> &device,
                                                      parlovox::ParticipantDevice::State state) {
    qDebug().noquote() << "onParticipantDeviceStateChanged: " << fullAddressOf(device) << " isInConf?["
                       << (device && device->isInConference()) << "] " << static_cast<int>(state);
    emit participantDeviceStateChanged(conference, device, state);
}

// Sends up to three signals, from narrow to wide: the device's own change, then the local one if
// the device is this user's, then the conference-wide one, whose emission also runs the layout
// change.
void ConferenceModel::onParticipantDeviceScreenSharingChanged(
    const std::shared_ptr<parlovox::Conference> &, const std::shared_ptr<const parlovox::ParticipantDevice> &device,
    bool enabled) {
    qInfo().noquote() << log().arg(QStringLiteral("onParticipantDeviceScreenSharingChanged: ")) << fullAddressOf(device)
                      << ". Enabled:" << enabled;
    emit participantDeviceScreenSharingChanged(device, enabled);
    if (ToolModel::isLocal(mMonitor, device))
        emit isLocalScreenSharingChanged(enabled);
    emit isScreenSharingEnabledChanged(enabled);
}

// The signal names the device but not its availability, which is merely logged here; a receiver
// has to ask the device for it.
void ConferenceModel::onParticipantDeviceMediaAvailabilityChanged(
    const std::shared_ptr<parlovox::Conference> &, const std::shared_ptr<const parlovox::ParticipantDevice> &device) {
    qInfo().noquote() << "onParticipantDeviceMediaAvailabilityChanged: video stream available ="
                      << (device && device->getStreamAvailability(parlovox::StreamType::Video))
                      << ". Device: " << fullAddressOf(device);
    emit participantDeviceMediaAvailabilityChanged(device);
}

void ConferenceModel::onParticipantDeviceMediaCapabilityChanged(
    const std::shared_ptr<parlovox::Conference> &, const std::shared_ptr<const parlovox::ParticipantDevice> &device) {
    qInfo().noquote() << "onParticipantDeviceMediaCapabilityChanged: "
                      << (device ? static_cast<int>(device->getStreamCapability(parlovox::StreamType::Video)) : 0)
                      << ". Device: " << fullAddressOf(device);
    emit participantDeviceMediaCapabilityChanged(device);
}

void ConferenceModel::onStateChanged(const std::shared_ptr<parlovox::Conference> &conference,
                                     parlovox::Conference::State newState) {
    qInfo().noquote() << log().arg(QStringLiteral("onStateChanged:")) << static_cast<int>(newState);
    // Brings listeners up to date once the conference exists: they get the current device count,
    // and a share already running is announced as if it had just begun. The state itself is
    // signalled afterwards, so both are known by then.
    if (newState == parlovox::Conference::State::Created) {
        emit participantDeviceCountChanged(conference, static_cast<int>(mMonitor->getParticipantDeviceList().size()));
        if (mMonitor->getScreenSharingParticipant())
            emit isScreenSharingEnabledChanged(true);
    }
    emit conferenceStateChanged(conference, newState);
}

void ConferenceModel::onSubjectChanged(const std::shared_ptr<parlovox::Conference> &, const std::string &subject) {
    qInfo().noquote() << "onSubjectChanged";
    emit subjectChanged(subject);
}

// Passed on for any device, this user's included, and without touching mLastOtherSpeaker.
void ConferenceModel::onParticipantDeviceIsSpeakingChanged(
    const std::shared_ptr<parlovox::Conference> &, const std::shared_ptr<const parlovox::ParticipantDevice> &device,
    bool isSpeaking) {
    emit participantDeviceIsSpeakingChanged(device, isSpeaking);
}

void ConferenceModel::onAudioDeviceChanged(const std::shared_ptr<parlovox::Conference> &,
                                           const std::shared_ptr<const parlovox::AudioDevice> &) {
    qDebug().noquote() << "onAudioDeviceChanged is not yet implemented.";
}

void ConferenceModel::onActiveSpeakerParticipantDevice(
    const std::shared_ptr<parlovox::Conference> &conference,
    const std::shared_ptr<const parlovox::ParticipantDevice> &device) {
    qDebug().noquote() << "onActiveSpeakerParticipantDevice: "
                       << (device ? fullAddressOf(device) : QStringLiteral("NULL"));
    // The callback's device is const while the signal carries a non-const one, so the conference
    // is asked again. Listeners thus get the speaker at the moment of emission, which may be null,
    // while the log above shows the callback's argument.
    emit activeSpeakerParticipantDevice(conference, conference->getActiveSpeakerParticipantDevice());
}
