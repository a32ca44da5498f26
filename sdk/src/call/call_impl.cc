#include "call/call_impl.hh"

#include <utility>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_status.h>

#include <parlovox/error_info.hh>

#include "call/call_manager.hh"
#include "call/log_domain.hh"
#include "core/core_impl.hh"
#include "logging/log.hh"

namespace parlovox::call {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

CallImpl::CallImpl(CallManager &manager, Setup setup)
    : mManager(manager), mDir(setup.dir), mLocal(std::move(setup.local)), mRemote(std::move(setup.remote)),
      mAccount(std::move(setup.account)), mParams(setup.params ? setup.params : std::make_shared<CallParams>()),
      mMedia(manager), mVideo(manager) {
    mTo = mDir == Dir::Outgoing ? mRemote : mLocal;
    mOutcome.dir = mDir;
    mCurrentParams = mParams->clone();
    mCurrentParams->setRecording(false);
    mMedia.setMicrophoneMuted(!mParams->micEnabled());
}

CallImpl::~CallImpl() {
    mVideo.stop();
    mMedia.stop();
    sip::Stack::destroyHandle(mHandle);
}

std::shared_ptr<Core> CallImpl::getCore() const {
    return mManager.host().coreHandle();
}

std::shared_ptr<Conference> CallImpl::getConference() const {
    auto core = std::dynamic_pointer_cast<core::CoreImpl>(getCore());
    return core ? core->getConferenceOfCall(std::const_pointer_cast<CallImpl>(shared_from_this())) : nullptr;
}

void CallImpl::setState(State state, const std::string &message) {
    mState = state;
    log(LogLevel::Message, LogDomain,
        "call " + mCallId + " state " + std::to_string(static_cast<int>(state)) + " " + message);
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onStateChanged(self, state, message); });
    mManager.stateChanged(self, state, message);
    mTransfer.tellReferrer(state, mReason);
}

void CallImpl::notifyReferrer(const std::shared_ptr<CallImpl> &referrer) {
    mTransfer.setReferrer(referrer);
    mTransfer.tellReferrer(mState, mReason);
}

void CallImpl::endReplaced() {
    if (mEnded || !mHandle)
        return;
    mReason = Reason::Transferred;
    if (ringing()) {
        refuse(487, "Request Terminated");
        return;
    }
    terminate();
}

void CallImpl::notifyDtmf(int dtmf) {
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onDtmfReceived(self, dtmf); });
}

void CallImpl::notifyTransferState(State state) {
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onTransferStateChanged(self, state); });
}

void CallImpl::notifyStats(const std::shared_ptr<const CallStats> &stats) {
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onStatsUpdated(self, stats); });
}

void CallImpl::notifyEncryption(bool on, const std::string &authenticationToken) {
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onEncryptionChanged(self, on, authenticationToken); });
}

void CallImpl::createLog(const std::string &callId) {
    mCallId = callId;
    storage::NewCallLog data;
    data.dir = mDir;
    data.from = mDir == Dir::Outgoing ? mLocal : mRemote;
    data.to = mDir == Dir::Outgoing ? mRemote : mLocal;
    data.callId = callId;
    data.conference = mConference;
    data.conferenceSubject = mConferenceSubject;
    // The INVITE, or the answer to one, goes out before the disk is touched: the log is written on the core's next
    // turn, or by the first save() of the call if that comes sooner.
    mLog = mManager.logs().prepare(data);
    if (mConferenceAskedHere)
        mLog->setDir(Dir::Outgoing);
    std::weak_ptr<CallImpl> weak = shared_from_this();
    mManager.host().postToCore([weak, log = mLog]() {
        const auto self = weak.lock();
        if (!self || log != self->mLog)
            return;
        if (log->storageId() == 0)
            self->mManager.logs().save(log);
        self->mManager.logUpdated(log);
    });
}

void CallImpl::markConference(bool askedHere) {
    if (mConference && (!askedHere || mConferenceAskedHere))
        return;
    mConference = true;
    mConferenceAskedHere = mConferenceAskedHere || askedHere;
    saveConferenceLog();
}

void CallImpl::setConferenceSubject(const std::string &subject) {
    if (subject.empty() || subject == mConferenceSubject)
        return;
    mConferenceSubject = subject;
    saveConferenceLog();
}

// Before the log exists (a call from a focus is tied at its creation) the conference goes in with it.
void CallImpl::saveConferenceLog() {
    if (!mLog)
        return;
    mLog->setConference(mConference);
    mLog->setConferenceSubject(mConferenceSubject);
    if (mConferenceAskedHere)
        mLog->setDir(Dir::Outgoing);
    mManager.logs().save(mLog);
    mManager.logUpdated(mLog);
}

bool CallImpl::onHold() const {
    return mState == State::Paused || mState == State::Pausing || mState == State::PausedByRemote;
}

bool CallImpl::ringing() const {
    return mDir == Dir::Incoming && (mState == State::IncomingReceived || mState == State::IncomingEarlyMedia);
}

int CallImpl::getDuration() const {
    if (!mConnectedAt)
        return 0;
    if (mEnded && mLog)
        return mLog->getDuration();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - *mConnectedAt).count());
}

float CallImpl::getCurrentQuality() const {
    const auto stats = mMedia.stats();
    return stats ? stats->getQuality() : 0.0f;
}

void CallImpl::coreDeviceChanged(bool capture, const std::shared_ptr<AudioDevice> &device) {
    if (!mMedia.followCoreDevice(capture, device, *mCurrentParams))
        return;
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onAudioDeviceChanged(self, device); });
}

void CallImpl::useOwnDevice(bool capture, std::shared_ptr<AudioDevice> device) {
    if (!mMedia.useDevice(capture, std::move(device), *mCurrentParams))
        return;
    auto self = shared_from_this();
    const auto used = mMedia.deviceInUse(capture);
    mListeners.notify([&](CallListener &listener) { listener.onAudioDeviceChanged(self, used); });
}

std::shared_ptr<const CallStats> CallImpl::getStats(StreamType type) const {
    return type == StreamType::Audio ? mMedia.stats() : type == StreamType::Video ? mVideo.stats() : nullptr;
}

void CallImpl::fail(Reason reason, const std::string &message) {
    mReason = reason;
    mOutcome.reason = reason;
    mError = true;
    finish(message);
}

int CallImpl::terminateWithErrorInfo(std::shared_ptr<ErrorInfo> info) {
    if (!info || !ringing())
        return terminate();
    mReason = info->getReason();
    const int status = info->getProtocolCode() >= 300 && info->getProtocolCode() < 700 ? info->getProtocolCode() : 603;
    return refuse(status, info->getPhrase().empty()
                              ? std::string(sip_status_phrase(status) ? sip_status_phrase(status) : "Decline")
                              : info->getPhrase());
}

int CallImpl::terminate() {
    if (mEnded || !mHandle)
        return -1;
    if (ringing())
        return decline(Reason::Declined);
    if (mOutcome.endedLocally)
        return 0;
    mOutcome.endedLocally = true;
    if (mDir == Dir::Outgoing && !answered()) {
        nua_cancel(mHandle, TAG_END());
        return 0;
    }
    nua_bye(mHandle, TAG_END());
    return 0;
}

void CallImpl::finish(const std::string &message) {
    if (mEnded)
        return;
    close();
    setState(mError ? State::Error : State::End, message);
    release();
}

void CallImpl::close() {
    shutDown();
    if (mLog)
        mManager.logUpdated(mLog);
}

void CallImpl::drop() {
    if (!mEnded)
        shutDown();
}

void CallImpl::shutDown() {
    mEnded = true;
    mRingUntil.reset();
    mVideo.stop();
    mMedia.stop();
    sip::Stack::destroyHandle(mHandle);
    mHandle = nullptr;
    if (mOutcome.reason == Reason::None)
        mOutcome.reason = mReason;
    const int duration =
        mConnectedAt
            ? static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - *mConnectedAt).count())
            : 0;
    if (mLog)
        mManager.logs().finish(mLog, mOutcome, duration, getCurrentQuality());
}

void CallImpl::release() {
    setState(State::Released, "Call released");
}

void CallImpl::abandon() {
    if (mEnded)
        return;
    mOutcome.endedLocally = true;
    finish("Call abandoned");
}

void CallImpl::onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *, const sip_t *sip,
                          tagi_t tags[]) {
    auto keep = shared_from_this();
    const std::string text = phrase ? phrase : "";
    log(LogLevel::Debug, LogDomain, std::string(nua_event_name(event)) + " " + std::to_string(status) + " " + text);
    switch (event) {
    case nua_r_invite:
        if (mPending != Pending::None)
            onReinviteAnswer(status, text, sip);
        else
            onInviteAnswer(status, text, sip);
        break;
    case nua_i_invite:
        if (!mEnded)
            onReinvite(sip);
        break;
    case nua_i_ack:
        // Our offer went in the 200: the ACK brings the answer.
        if (!mRemoteOffered && !takeRemoteSdp(sip)) {
            if (!mMedia.sdpFault().empty())
                endOnUnusableAnswer(false);
        } else if (!mRemoteOffered) {
            mMedia.agree(mMedia.readRemoteAnswer());
            if (!mMedia.takeAnswerSecurity()) {
                mReason = Reason::NotAcceptable;
                mError = true;
                mOutcome.endedLocally = true;
                nua_bye(mHandle, TAG_END());
                break;
            }
            mMedia.setDirection(intersect(wantedDirection(), reverse(mMedia.remoteAudio()->direction)));
            mRemoteOffered = true;
            if (applyMedia() && mState == State::Connected)
                setState(State::StreamsRunning, "Streams running");
        }
        mListeners.notify([&](CallListener &listener) { listener.onAckProcessing(keep, nullptr, true); });
        mAwaitingAck = false;
        if (auto params = std::exchange(mUpdateAfterAck, nullptr))
            update(params);
        break;
    case nua_i_cancel:
        mRingUntil.reset();
        mOutcome.endedLocally = false;
        break;
    case nua_i_info:
        onInfo(sip);
        break;
    case nua_i_notify:
        onNotify(sip);
        break;
    case nua_i_refer:
        onRefer(sip);
        break;
    case nua_r_refer:
        if (status >= 300 && mTransfer.state() != State::Idle) {
            mTransfer.referRefused();
            mManager.transferStateChanged(keep, mTransfer.state());
        }
        break;
    case nua_i_state: {
        int callState = nua_callstate_init;
        tl_gets(tags, NUTAG_CALLSTATE_REF(callState), TAG_END());
        if (callState != nua_callstate_terminated)
            break;
        if (!mErrorMessage.empty())
            finish(mErrorMessage);
        else
            finish(mReason == Reason::None || !mError ? (mOutcome.endedLocally ? "Call ended" : "Call ended by remote")
                                                      : text);
        break;
    }
    default:
        break;
    }
}

} // namespace parlovox::call
