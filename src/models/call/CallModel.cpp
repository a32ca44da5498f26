#include "CallModel.hpp"

#include "Files.hpp"
#include "Paths.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/text/TextBridge.hpp"
#include "models/videosource/VideoSourceDescriptorModel.hpp"

#include <QDebug>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/audio_device.hh>
#include <parlovox/call_log.hh>
#include <parlovox/call_params.hh>
#include <parlovox/call_stats.hh>
#include <parlovox/conference.hh>
#include <parlovox/core.hh>
#include <parlovox/error_info.hh>
#include <parlovox/factory.hh>

namespace {
bool sendsVideo(parlovox::MediaDirection direction) {
    return direction == parlovox::MediaDirection::SendOnly || direction == parlovox::MediaDirection::SendRecv;
}

// The states of a call whose streams have run and that has not ended yet.
bool streamsHaveRun(parlovox::Call::State state) {
    using State = parlovox::Call::State;
    switch (state) {
    case State::StreamsRunning:
    case State::Pausing:
    case State::Paused:
    case State::Resuming:
    case State::PausedByRemote:
    case State::Updating:
    case State::UpdatedByRemote:
    case State::Referred:
        return true;
    default:
        return false;
    }
}

// Every model of one call hears the same received key in the same pass of the engine; the tone plays once.
struct ReceivedTone {
    const parlovox::Call *call = nullptr;
    int key = -1;
};
ReceivedTone gLastReceivedTone;

void playReceivedTone(const std::shared_ptr<parlovox::Call> &call, int key) {
    if (gLastReceivedTone.call == call.get() && gLastReceivedTone.key == key)
        return;
    gLastReceivedTone = {call.get(), key};
    auto coreModel = CoreModel::getInstance();
    if (!coreModel)
        return;
    // Runs once the current engine pass has delivered the event to every listener.
    QMetaObject::invokeMethod(
        coreModel.get(), []() { gLastReceivedTone = {}; }, Qt::QueuedConnection);
    if (auto core = coreModel->getCore())
        core->playDtmf(static_cast<char>(key), 200);
}
} // namespace

CallModel::CallModel(const std::shared_ptr<parlovox::Call> &call)
    : ::Listener<parlovox::Call, parlovox::CallListener>(call) {
    qDebug() << "[CallModel] new" << this << " / SDKModel=" << call.get();
    Thread::mustBeInParlovoxThread(getClassName());
    mDurationTimer.setInterval(1000);
    mDurationTimer.setSingleShot(false);
    connect(&mDurationTimer, &QTimer::timeout, this, [this]() { emit durationChanged(mMonitor->getDuration()); });
    connect(&mDurationTimer, &QTimer::timeout, this, [this]() { emit qualityUpdated(mMonitor->getCurrentQuality()); });
    mMicroVolumeTimer.setInterval(50);
    mMicroVolumeTimer.setSingleShot(false);
    connect(&mMicroVolumeTimer, &QTimer::timeout, this,
            [this]() { emit microphoneVolumeChanged(mapMicrophoneVolume(mMonitor->getRecordVolume())); });
    mMicroVolumeTimer.start();
    // A model made for a call already running (a list rebuilt while the call runs) never sees its first
    // StreamsRunning: it takes the call as that state would have left it, or its duration would stay still.
    if (streamsHaveRun(call->getState())) {
        mConference = call->getConference();
        mDurationTimer.start();
    }
}

CallModel::~CallModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
    mConference = nullptr;
}

std::shared_ptr<CallModel> CallModel::create(const std::shared_ptr<parlovox::Call> &call) {
    std::shared_ptr<CallModel> model(new CallModel(call), [](CallModel *object) { object->deleteLater(); });
    model->setSelf(model);
    return model;
}

void CallModel::setSelf(const std::shared_ptr<parlovox::CallListener> &listener) {
    setListener(listener);
}

float CallModel::mapMicrophoneVolume(float volume) {
    if (volume < -20)
        return 0;
    if (volume > 4)
        return 1;
    return (volume + 20) / 24;
}

QString CallModel::errorTextOfReason(parlovox::Reason reason) {
    switch (reason) {
    case parlovox::Reason::NoResponse:
        return tr("call_error_no_response_toast");
    case parlovox::Reason::Forbidden:
        return tr("call_error_forbidden_resource_toast");
    case parlovox::Reason::Declined:
        return tr("call_error_user_declined_toast");
    case parlovox::Reason::NotFound:
        return tr("call_error_user_not_found_toast");
    case parlovox::Reason::NotAnswered:
        return tr("call_error_not_answered_toast");
    case parlovox::Reason::Busy:
        return tr("call_error_user_busy_toast");
    case parlovox::Reason::IOError:
        return tr("call_error_io_error_toast");
    case parlovox::Reason::DoNotDisturb:
        return tr("call_error_do_not_disturb_toast");
    case parlovox::Reason::NotAcceptable:
        return tr("call_error_incompatible_media_params_toast");
    case parlovox::Reason::TemporarilyUnavailable:
        return tr("call_error_temporarily_unavailable_toast");
    case parlovox::Reason::ServerTimeout:
        return tr("call_error_server_timeout_toast");
    // What a conference server answers for a conference that has ended.
    case parlovox::Reason::Gone:
        return tr("call_error_gone_toast");
    default:
        return QString();
    }
}

std::shared_ptr<parlovox::CallParams> CallModel::newParams() const {
    return CoreModel::getInstance()->getCore()->createCallParams(mMonitor);
}

void CallModel::activateLocalVideo(std::shared_ptr<parlovox::CallParams> &params, bool enable) {
    const QString prefix = QStringLiteral("[%1]: ").arg(QString::fromLatin1(gClassName));
    qInfo().noquote() << prefix + QStringLiteral("Updating call with video enabled = %1 and media direction set to %2")
                                      .arg(params->videoEnabled() ? 1 : 0)
                                      .arg(static_cast<int>(params->getVideoDirection()));
    params->enableVideo(SettingsModel::getInstance()->getVideoEnabled());
    params->setVideoDirection(enable || params->screenSharingEnabled() ? parlovox::MediaDirection::SendRecv
                                                                       : parlovox::MediaDirection::RecvOnly);
    qInfo().noquote() << prefix + QStringLiteral("Call updated with video enabled = %1 media direction set to %2")
                                      .arg(params->videoEnabled() ? 1 : 0)
                                      .arg(static_cast<int>(params->getVideoDirection()));
}

void CallModel::accept(bool withVideo) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto params = newParams();
    auto to = mMonitor->getToAddress();
    const QString name = Files::timestampedFileName(to ? TextBridge::toQString(to->getUsername()) : QString(),
                                                    QString(), QDateTime::currentDateTime());
    params->setRecordFile(TextBridge::toStdString(Paths::getCapturesDirPath() + name + QStringLiteral(".mkv")));
    auto callLog = mMonitor->getCallLog();
    auto localAddress = callLog ? callLog->getLocalAddress() : nullptr;
    if (localAddress) {
        for (const auto &account : CoreModel::getInstance()->getCore()->getAccountList()) {
            auto identity = account->getParams()->getIdentityAddress();
            if (identity && identity->weakEqual(localAddress)) {
                params->setAccount(account);
                break;
            }
        }
    }
    activateLocalVideo(params, withVideo);
    params->enableCamera(withVideo);
    qInfo().noquote() << log().arg(QStringLiteral("Accept call with params : enableVideo = %1 | enableCamera = %2")
                                       .arg(params->videoEnabled() ? 1 : 0)
                                       .arg(params->cameraEnabled() ? 1 : 0));
    mMonitor->acceptWithParams(params);
    emit localVideoEnabledChanged(withVideo);
    emit cameraEnabledChanged(withVideo && params->cameraEnabled());
}

void CallModel::decline() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto info = parlovox::Factory::get()->createErrorInfo();
    info->set("SIP", parlovox::Reason::Declined, 603, "Decline", "");
    mMonitor->terminateWithErrorInfo(info);
}

void CallModel::terminate() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->terminate();
}

void CallModel::terminateAllCalls() {
    if (auto core = mMonitor->getCore())
        core->terminateAllCalls();
}

void CallModel::setPaused(bool paused) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // A call into a conference leaves it and enters it again instead.
    auto conference = mMonitor->getConference();
    if (paused) {
        auto remote = mMonitor->getRemoteAddress();
        qInfo().noquote() << log().arg(QStringLiteral("Pausing call"))
                          << (remote ? TextBridge::toQString(remote->asStringUriOnly())
                                     : QStringLiteral("no remote address"));
        if (conference)
            conference->leave();
        else
            mMonitor->pause();
    } else {
        if (conference)
            conference->enter();
        mMonitor->resume();
    }
}

void CallModel::transferTo(const std::shared_ptr<parlovox::Address> &address) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (mMonitor->transferTo(address) == -1)
        qWarning().noquote() << log().arg(
            QStringLiteral("Unable to transfer: `%1`.")
                .arg(address ? TextBridge::toQString(address->asStringUriOnly()) : QString()));
}

void CallModel::transferToAnother(const std::shared_ptr<parlovox::Call> &call) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!call)
        return;
    if (call->transferToAnother(mMonitor) == -1) {
        auto remote = call->getRemoteAddress();
        qWarning().noquote() << log().arg(
            QStringLiteral("Unable to transfer: `%1`.")
                .arg(remote ? TextBridge::toQString(remote->asStringUriOnly()) : QString()));
    }
}

void CallModel::sendDtmf(const QString &dtmf) {
    // "+" only edits the dialled number and an empty text is no key: neither is sent nor heard.
    if (dtmf.isEmpty() || dtmf.at(0) == QLatin1Char('+'))
        return;
    const char key = dtmf.at(0).toLatin1();
    qInfo().noquote() << log().arg(QStringLiteral("Send dtmf: `%1`.").arg(QLatin1Char(key)));
    if (mMonitor)
        mMonitor->sendDtmf(key);
    // Heard also when the call does not take the key (still ringing, say).
    if (auto core = CoreModel::getInstance()->getCore())
        core->playDtmf(key, 200);
}

void CallModel::setMicrophoneMuted(bool muted) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (auto conference = mMonitor->getConference()) {
        conference->setMicrophoneMuted(muted);
        emit microphoneMutedChanged(conference->getMicrophoneMuted());
        return;
    }
    mMonitor->setMicrophoneMuted(muted);
    emit microphoneMutedChanged(mMonitor->getMicrophoneMuted());
}

void CallModel::setSpeakerMuted(bool muted) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->setSpeakerMuted(muted);
    emit speakerMutedChanged(muted);
}

float CallModel::getMicrophoneVolume() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mMonitor->getRecordVolume();
}

void CallModel::setInputAudioDevice(const std::shared_ptr<parlovox::AudioDevice> &device) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->setInputAudioDevice(device);
    emit inputAudioDeviceChanged(device ? device->getDeviceName() : std::string());
}

void CallModel::setVideoSourceDescriptorModel(const std::shared_ptr<VideoSourceDescriptorModel> &model) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->setVideoSource(model ? model->getVideoSourceDescriptor() : nullptr);
    emit videoDescriptorChanged();
}

void CallModel::setOutputAudioDevice(const std::shared_ptr<parlovox::AudioDevice> &device) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->setOutputAudioDevice(device);
    emit outputAudioDeviceChanged(device ? device->getDeviceName() : std::string());
}

std::shared_ptr<const parlovox::AudioDevice> CallModel::getInputAudioDevice() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mMonitor->getInputAudioDevice();
}

std::shared_ptr<const parlovox::AudioDevice> CallModel::getOutputAudioDevice() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mMonitor->getOutputAudioDevice();
}

void CallModel::setCameraEnabled(bool enabled) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto params = newParams();
    activateLocalVideo(params, enabled);
    qInfo().noquote() << log().arg(QStringLiteral("Enable camera :")) << enabled;
    params->enableCamera(enabled);
    mMonitor->update(params);
}

void CallModel::setLocalVideoEnabled(bool enabled) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto params = newParams();
    activateLocalVideo(params, enabled);
    mMonitor->update(params);
}

void CallModel::enableVideo(bool enabled) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto params = newParams();
    params->enableVideo(enabled);
    mMonitor->update(params);
}

bool CallModel::videoEnabled() const {
    auto params = mMonitor->getParams();
    return params && params->videoEnabled();
}

void CallModel::startRecording() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->startRecording();
    // The engine tells whether it records in the negotiated parameters.
    auto params = mMonitor->getCurrentParams();
    emit recordingChanged(mMonitor, params && params->isRecording());
}

void CallModel::stopRecording() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->stopRecording();
    auto params = mMonitor->getCurrentParams();
    emit recordingChanged(mMonitor, params && params->isRecording());
}

void CallModel::setRecordFile(const std::string &path) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto params = newParams();
    params->setRecordFile(path);
    mMonitor->update(params);
}

std::string CallModel::getRecordFile() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto params = mMonitor->getParams();
    return params ? params->getRecordFile() : std::string();
}

void CallModel::setConference(const std::shared_ptr<parlovox::Conference> &conference) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (mConference == conference)
        return;
    mConference = conference;
    emit conferenceChanged();
}

std::shared_ptr<parlovox::Conference> CallModel::getConference() const {
    return mMonitor->getConference();
}

void CallModel::changeConferenceVideoLayout(ParlovoxEnums::ConferenceLayout layout) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto params = newParams();
    params->setConferenceVideoLayout(ParlovoxEnums::toSdk(layout));
    const bool video = layout != ParlovoxEnums::ConferenceLayout::AudioOnly;
    params->enableVideo(video);
    params->enableCamera(video);
    if (!params->videoEnabled() && params->screenSharingEnabled())
        params->enableScreenSharing(false);
    mMonitor->update(params);
}

ParlovoxEnums::ConferenceLayout CallModel::getConferenceVideoLayout() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    auto params = mMonitor->getParams();
    return params ? ParlovoxEnums::fromSdk(params->getConferenceVideoLayout())
                  : ParlovoxEnums::ConferenceLayout::ActiveSpeaker;
}

void CallModel::updateConferenceVideoLayout() {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    // The parameters the engine runs the call with since its last update.
    auto params = mMonitor->getParams();
    auto layout = ParlovoxEnums::ConferenceLayout::ActiveSpeaker;
    if (mConference)
        layout = !(params && params->videoEnabled()) ? ParlovoxEnums::ConferenceLayout::AudioOnly
                                                     : ParlovoxEnums::fromSdk(params->getConferenceVideoLayout());
    if (layout == mConferenceVideoLayout)
        return;
    qDebug().noquote() << log().arg(QStringLiteral("Updating layout from ")) << mConferenceVideoLayout << " into "
                       << layout;
    mConferenceVideoLayout = layout;
    emit conferenceVideoLayoutChanged(layout);
}

void CallModel::checkAuthenticationToken(const QString &token) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    mMonitor->checkAuthenticationTokenSelected(TextBridge::toStdString(token));
}

void CallModel::skipZrtpAuthentication() {
    mMonitor->skipZrtpAuthentication();
}

bool CallModel::getAuthenticationTokenVerified() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mMonitor->getAuthenticationTokenVerified();
}

std::string CallModel::getLocalAuthenticationToken() const {
    return mMonitor->getLocalAuthenticationToken();
}

QStringList CallModel::getRemoteAuthenticationTokens() const {
    QStringList tokens;
    for (const auto &token : mMonitor->getRemoteAuthenticationTokens())
        tokens.append(TextBridge::toQString(token));
    return tokens;
}

bool CallModel::getZrtpCacheMismatchFlag() const {
    return mMonitor->getZrtpCacheMismatchFlag();
}

std::shared_ptr<const parlovox::CallStats> CallModel::getAudioStats() const {
    return mMonitor->getAudioStats();
}

std::shared_ptr<const parlovox::CallStats> CallModel::getVideoStats() const {
    return mMonitor->getVideoStats();
}

std::shared_ptr<const parlovox::Address> CallModel::getRemoteAddress() const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    return mMonitor->getRemoteAddress();
}

void CallModel::updateCallErrorFromReason(parlovox::Reason reason) {
    qDebug().noquote() << log().arg(QStringLiteral("call Error reason")) << static_cast<int>(reason);
    const QString text = errorTextOfReason(reason);
    if (!text.isEmpty())
        qInfo().noquote() << log().arg(QStringLiteral("Call terminated with error (%1):").arg(text)) << this;
    emit errorMessageChanged(text);
}

void CallModel::onDtmfReceived(const std::shared_ptr<parlovox::Call> &call, int dtmf) {
    playReceivedTone(call, dtmf);
    emit dtmfReceived(call, dtmf);
}

void CallModel::onGoclearAckSent(const std::shared_ptr<parlovox::Call> &call) {
    emit goclearAckSent(call);
}

void CallModel::onEncryptionChanged(const std::shared_ptr<parlovox::Call> &call, bool on,
                                    const std::string &authenticationToken) {
    emit encryptionChanged(call, on, authenticationToken);
}

void CallModel::onAuthenticationTokenVerified(const std::shared_ptr<parlovox::Call> &call, bool verified) {
    emit authenticationTokenVerified(call, verified);
}

// Master keys are passed on, never logged.
void CallModel::onSendMasterKeyChanged(const std::shared_ptr<parlovox::Call> &call, const std::string &key) {
    emit sendMasterKeyChanged(call, key);
}

void CallModel::onReceiveMasterKeyChanged(const std::shared_ptr<parlovox::Call> &call, const std::string &key) {
    emit receiveMasterKeyChanged(call, key);
}

void CallModel::onInfoMessageReceived(const std::shared_ptr<parlovox::Call> &call,
                                      const std::shared_ptr<const parlovox::InfoMessage> &message) {
    emit infoMessageReceived(call, message);
}

void CallModel::onStateChanged(const std::shared_ptr<parlovox::Call> &call, parlovox::Call::State state,
                               const std::string &message) {
    if (state == parlovox::Call::State::StreamsRunning) {
        setConference(call->getConference());
        mDurationTimer.start();
        auto params = call->getParams();
        auto remoteParams = call->getRemoteParams();
        const auto localDirection = params ? params->getVideoDirection() : parlovox::MediaDirection::Inactive;
        const bool cameraFlag = params && params->cameraEnabled();
        qInfo().noquote() << log().arg(QStringLiteral("State changed, camera enabled =")) << cameraFlag
                          << "| video direction =" << static_cast<int>(localDirection);
        const bool localVideo = sendsVideo(localDirection);
        emit localVideoEnabledChanged(localVideo);
        emit cameraEnabledChanged(localVideo && cameraFlag);
        // An offer without video still carries the default direction: only a video stream sends video.
        emit remoteVideoEnabledChanged(remoteParams && remoteParams->videoEnabled() &&
                                       sendsVideo(remoteParams->getVideoDirection()));
        updateConferenceVideoLayout();
    } else if (state == parlovox::Call::State::Error || state == parlovox::Call::State::End) {
        mDurationTimer.stop();
        updateCallErrorFromReason(call->getReason());
    } else if (state == parlovox::Call::State::Released) {
        // The engine has let the call go and may itself be stopping: its microphone is not asked for again.
        mMicroVolumeTimer.stop();
    }
    emit stateChanged(call, state, message);
}

void CallModel::onStatsUpdated(const std::shared_ptr<parlovox::Call> &call,
                               const std::shared_ptr<const parlovox::CallStats> &stats) {
    emit statsUpdated(call, stats);
}

void CallModel::onTransferStateChanged(const std::shared_ptr<parlovox::Call> &call, parlovox::Call::State state) {
    emit transferStateChanged(call, state);
}

void CallModel::onAckProcessing(const std::shared_ptr<parlovox::Call> &call,
                                const std::shared_ptr<parlovox::Headers> &ack, bool isReceived) {
    emit ackProcessing(call, ack, isReceived);
}

void CallModel::onTmmbrReceived(const std::shared_ptr<parlovox::Call> &call, int streamIndex, int tmmbr) {
    emit tmmbrReceived(call, streamIndex, tmmbr);
}

void CallModel::onSnapshotTaken(const std::shared_ptr<parlovox::Call> &call, const std::string &path) {
    emit snapshotTaken(call, path);
}

void CallModel::onNextVideoFrameDecoded(const std::shared_ptr<parlovox::Call> &call) {
    emit nextVideoFrameDecoded(call);
}

void CallModel::onCameraNotWorking(const std::shared_ptr<parlovox::Call> &call, const std::string &cameraName) {
    emit cameraNotWorking(call, cameraName);
}

void CallModel::onVideoDisplayErrorOccurred(const std::shared_ptr<parlovox::Call> &call, int errorCode) {
    emit videoDisplayErrorOccurred(call, errorCode);
}

void CallModel::onAudioDeviceChanged(const std::shared_ptr<parlovox::Call> &call,
                                     const std::shared_ptr<parlovox::AudioDevice> &device) {
    qInfo().noquote() << log().arg(QStringLiteral("audio device changed"));
    emit audioDeviceChanged(call, device);
}

void CallModel::onRemoteRecording(const std::shared_ptr<parlovox::Call> &call, bool recording) {
    emit remoteRecording(call, recording);
}
