/*
 * Mirrors one conference for the interface. The constructor reads its first values from the engine
 * in the SDK thread, then create() wires the model's signals and moves the core to the GUI thread.
 * After that, each handler reads the engine or model in the SDK thread and passes plain values or
 * new cores through invokeToCore, and setters store them in the GUI thread. The setters notify
 * only on a change, so handlers may report the same value repeatedly.
 */
#include "ConferenceCore.hpp"

#include "App.hpp"
#include "ParticipantDeviceGui.hpp"
#include "ParticipantGui.hpp"
#include "Thread.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>

#include <parlovox/address.hh>
#include <parlovox/conference_params.hh>

namespace {
// Empty while the conference has no address, which is why the state handler reads it again at
// Created.
QString uriOf(const std::shared_ptr<parlovox::Conference> &conference) {
    auto address = conference->getConferenceAddress();
    return address ? Utils::toQString(address->asStringUriOnly()) : QString();
}
} // namespace

// The deleter is deleteLater because the last reference may be dropped in another thread:
// destruction then waits for the event loop of the core's own thread, as the destructor's check
// demands. The move comes last, once the fields and connections are set up in the SDK thread.
QSharedPointer<ConferenceCore> ConferenceCore::create(const std::shared_ptr<parlovox::Conference> &conference) {
    QSharedPointer<ConferenceCore> core(new ConferenceCore(conference), &QObject::deleteLater);
    core->setSelf(core);
    core->moveToThread(App::getInstance()->thread());
    return core;
}

ConferenceCore::ConferenceCore(const std::shared_ptr<parlovox::Conference> &conference)
    : QObject(nullptr), mStartDate(QDateTime::currentDateTime()) {
    // Shared pointers decide the lifetime, so the QML engine must not collect a core it is shown.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    Thread::mustBeInParlovoxThread(getClassName());
    mConferenceModel = ConferenceModel::create(conference);
    mSubject = Utils::toQString(conference->getSubject());
    mParticipantDeviceCount = static_cast<int>(conference->getParticipantDeviceList().size());
    if (auto speaker = mConferenceModel->getShownSpeaker())
        mActiveSpeakerDevice = ParticipantDeviceCore::create(speaker, false);
    mIsLocalScreenSharing = mConferenceModel->isLocalScreenSharing();
    mIsScreenSharingEnabled = mConferenceModel->isScreenSharingEnabled();
    mIsRecording = conference->isRecording();
    if (auto params = conference->getCurrentParams())
        mIsChatEnabled = params->chatEnabled();
    mUri = uriOf(conference);
    if (auto me = conference->getMe())
        mMe = ParticipantCore::create(me, true);
}

ConferenceCore::~ConferenceCore() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    if (mConferenceModel)
        mConferenceModel->removeListener();
}

// Asks the model, so it belongs in the SDK thread. Each call wraps the device in a core requested
// anew, or gives null when no speaker is shown.
QSharedPointer<ParticipantDeviceCore> ConferenceCore::shownSpeaker() const {
    auto device = mConferenceModel->getShownSpeaker();
    return device ? ParticipantDeviceCore::create(device, false) : nullptr;
}

void ConferenceCore::setSelf(QSharedPointer<ConferenceCore> me) {
    mConferenceModelConnection = SafeConnection<ConferenceCore, ConferenceModel>::create(me, mConferenceModel);
    // The handlers below capture plain pointers: a shared pointer to the core, kept in a
    // connection on the model the core itself holds, would keep the core alive forever.
    auto connection = mConferenceModelConnection.get();
    ConferenceCore *core = this;
    // Takes nothing from the signal and asks the model again, so one handler serves both signals
    // below. The speaker's core is made before the hop and captured by value, which keeps it alive
    // until the GUI thread stores it.
    const auto followSpeaker = [connection, core]() {
        auto speaker = core->shownSpeaker();
        connection->invokeToCore([core, speaker]() { core->setActiveSpeakerDevice(speaker); });
    };
    connection->makeConnectToCore(&ConferenceModel::activeSpeakerParticipantDevice, followSpeaker);
    connection->makeConnectToCore(&ConferenceModel::participantDeviceScreenSharingChanged, followSpeaker);
    connection->makeConnectToCore(
        &ConferenceModel::conferenceStateChanged,
        [connection, core](const std::shared_ptr<parlovox::Conference> &conference, parlovox::Conference::State state) {
            // The count is refreshed at every state; the rest of the handler runs for Created
            // alone.
            const int count = core->getModel()->getParticipantDeviceCount();
            connection->invokeToCore([core, count]() { core->setParticipantDeviceCount(count); });
            if (state != parlovox::Conference::State::Created)
                return;
            // The local member is known once the server told who is here, which may be after this core was built.
            if (auto me = conference->getMe()) {
                auto meCore = ParticipantCore::create(me, true);
                connection->invokeToCore([core, meCore]() { core->setMe(meCore); });
            }
            auto speaker = core->shownSpeaker();
            const QString uri = uriOf(conference);
            // The address has no setter, so conferenceUriChanged is emitted here even when the
            // address is the same as before.
            connection->invokeToCore([core, speaker, uri]() {
                core->setActiveSpeakerDevice(speaker);
                core->mUri = uri;
                emit core->conferenceUriChanged();
            });
        });
    connection->makeConnectToCore(
        &ConferenceModel::participantDeviceCountChanged,
        [connection, core](const std::shared_ptr<parlovox::Conference> &conference, int count) {
            auto speaker = core->shownSpeaker();
            connection->invokeToCore([core, speaker]() { core->setActiveSpeakerDevice(speaker); });
            // The conference's conversation is known once the server has named it, often after the call began.
            const auto params = conference->getCurrentParams();
            // Without current parameters the chat counts as disabled.
            const bool chatEnabled = params && params->chatEnabled();
            connection->invokeToCore([core, count, chatEnabled]() {
                core->setParticipantDeviceCount(count);
                core->setIsChatEnabled(chatEnabled);
            });
        });
    // The server may name the conference after the call's last state change, as when a meeting's video is set up.
    connection->makeConnectToCore(&ConferenceModel::subjectChanged, [connection, core](const std::string &subject) {
        // The signal passes a reference, so the text is converted to an owned QString before the
        // hop.
        const QString text = Utils::toQString(subject);
        connection->invokeToCore([core, text]() { core->setSubject(text); });
    });
    // The signal's flag is ignored and the model asked instead, so the stored value is its current
    // answer.
    connection->makeConnectToCore(&ConferenceModel::isLocalScreenSharingChanged, [connection, core](bool) {
        const bool sharing = core->getModel()->isLocalScreenSharing();
        connection->invokeToCore([core, sharing]() { core->setIsLocalScreenSharing(sharing); });
    });
    connection->makeConnectToCore(&ConferenceModel::isScreenSharingEnabledChanged, [connection, core](bool) {
        const bool enabled = core->getModel()->isScreenSharingEnabled();
        connection->invokeToCore([core, enabled]() { core->setIsScreenSharingEnabled(enabled); });
    });
    // A request from the interface changes no field here; the shown state follows when the model
    // signals it.
    connection->makeConnectToModel(&ConferenceCore::lToggleScreenSharing, [connection, core]() {
        connection->invokeToModel([core]() { core->getModel()->toggleScreenSharing(); });
    });
}

ParticipantDeviceGui *ConferenceCore::getActiveSpeakerDeviceGui() const {
    return mActiveSpeakerDevice ? new ParticipantDeviceGui(mActiveSpeakerDevice) : nullptr;
}

// Unlike the speaker's getter, this returns a handle even when the local member is still unknown,
// then over a null core.
ParticipantGui *ConferenceCore::getMeGui() const {
    return new ParticipantGui(mMe);
}

qint64 ConferenceCore::getElapsedSeconds() const {
    return 0;
}

void ConferenceCore::setIsReady(bool ready) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mIsReady == ready)
        return;
    mIsReady = ready;
    emit isReadyChanged();
}

void ConferenceCore::setIsRecording(bool recording) {
    if (mIsRecording == recording)
        return;
    mIsRecording = recording;
    emit isRecordingChanged();
}

void ConferenceCore::setIsChatEnabled(bool enabled) {
    if (mIsChatEnabled == enabled)
        return;
    mIsChatEnabled = enabled;
    emit isChatEnabledChanged();
}

void ConferenceCore::setSubject(const QString &subject) {
    if (mSubject == subject)
        return;
    mSubject = subject;
    emit subjectChanged();
}

void ConferenceCore::setIsLocalScreenSharing(bool sharing) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mIsLocalScreenSharing == sharing)
        return;
    mIsLocalScreenSharing = sharing;
    emit isLocalScreenSharingChanged();
}

void ConferenceCore::setIsScreenSharingEnabled(bool enabled) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mIsScreenSharingEnabled == enabled)
        return;
    mIsScreenSharingEnabled = enabled;
    emit isScreenSharingEnabledChanged();
}

// Both the state and the count handlers end here: if each reports 3 after a 2, the first notifies
// and the second returns early.
void ConferenceCore::setParticipantDeviceCount(int count) {
    if (mParticipantDeviceCount == count)
        return;
    mParticipantDeviceCount = count;
    emit participantDeviceCountChanged();
}

// Compares pointers, not addresses, so a new core for the same member counts as a change and
// notifies.
void ConferenceCore::setMe(const QSharedPointer<ParticipantCore> &me) {
    if (mMe == me)
        return;
    mMe = me;
    emit meChanged();
}

void ConferenceCore::setActiveSpeakerDevice(const QSharedPointer<ParticipantDeviceCore> &device) {
    // Each event brings a new core, also of the device already shown, whose tile need not be built again.
    const bool sameDevice =
        mActiveSpeakerDevice && device && mActiveSpeakerDevice->getUniqueAddress() == device->getUniqueAddress();
    // If device A is shown and an event brings a second core with A's unique address, the first
    // core stays and nothing is emitted. Two nulls are equal by pointer. Going from A to null
    // passes both tests, so the tile is told that no speaker remains.
    if (mActiveSpeakerDevice == device || sameDevice)
        return;
    mActiveSpeakerDevice = device;
    qDebug().noquote() << log().arg(QStringLiteral("Changing active speaker device to %1")
                                        .arg(device ? device->getAddress() : QStringLiteral("None")));
    emit activeSpeakerDeviceChanged();
}
