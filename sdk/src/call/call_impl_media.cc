// A call's session descriptions and streams as its dialog moves on, and the recording it tells its peer of.
#include "call/call_impl.hh"

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_tag.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/video.hh>

#include "call/call_host.hh"
#include "call/call_manager.hh"
#include "call/log_domain.hh"
#include "call/sip_body.hh"
#include "logging/log.hh"

namespace parlovox::call {

// Video goes first because it fills in whether video runs, which the log check below reads from
// mCurrentParams. False means the audio could not be applied, and the encryption state is then
// left as it was last told.
bool CallImpl::applyMedia() {
    mVideo.apply(*mParams);
    // The history tells a video call once video ran in it.
    if (mLog && mCurrentParams->videoEnabled())
        mLog->setVideoEnabled(true);
    if (!mMedia.apply(*mCurrentParams))
        return false;
    const auto encryption = mCurrentParams->getMediaEncryption();
    // SDES keys protect the stream from its start; a handshake's keys are told when it settles.
    const bool encrypted = encryption != MediaEncryption::None;
    // Tells changes, not states. SDES from plain tells on, the next pass with SDES tells nothing,
    // and a later pass with None tells off. With a handshake type neither half holds, so
    // encryptionSettled() is left to do the telling.
    if ((encryption == MediaEncryption::SRTP && !mToldEncrypted) || (!encrypted && mToldEncrypted)) {
        mToldEncrypted = encrypted;
        mManager.encryptionChanged(shared_from_this(), encrypted, {});
    }
    return true;
}

// Our own wish, whatever the peer does: a peer's hold alone still gives SendRecv, since the
// callers that answer a description intersect this with the peer's direction. Our hold gives
// SendOnly, and a hold on both sides gives Inactive.
MediaDirection CallImpl::wantedDirection() const {
    if (!mPausedByUs)
        return MediaDirection::SendRecv;
    return mPausedByPeer ? MediaDirection::Inactive : MediaDirection::SendOnly;
}

std::string CallImpl::localSdp(MediaDirection direction, const std::optional<AudioAgreement> &answer) {
    // Building a description counts as telling it: tellRecording() compares against this flag, so
    // call localSdp() only for text that is then sent. With record_aware off the flag stays false
    // and no re-INVITE about recording ever starts.
    mToldRecording =
        mCurrentParams->isRecording() && mManager.host().callConfig().getBool("app", "record_aware", false);
    const bool feedback = offersFeedback();
    const std::string audio = mMedia.localSdp(direction, *mParams, mCurrentParams->isRecording(), feedback, answer);
    // The video section is appended to the finished audio text, which it also takes as input, so
    // the audio has to be built first. An agreement passed in answer marks the whole description
    // as an answer rather than an offer.
    return audio + mVideo.localSection(*mParams, audio, direction, answer.has_value());
}

void CallImpl::setNativeVideoWindowId(void *id) {
    if (mVideo.setRenderer(id))
        return;
    log(LogLevel::Warning, LogDomain, "call " + mCallId + ": the remote video cannot be drawn there");
    auto self = shared_from_this();
    mListeners.notify(
        [&](CallListener &listener) { listener.onVideoDisplayErrorOccurred(self, CallVideo::NotARenderer); });
}

void CallImpl::setVideoSource(std::shared_ptr<const VideoSourceDescriptor> source) {
    // The call keeps its own copy: the program goes on changing the descriptor it gave.
    mVideo.setSource(source ? source->clone() : nullptr);
    // In other states the source just waits in mVideo, and applyMedia() puts it to use when the
    // streams start.
    if (mState == State::StreamsRunning)
        mVideo.apply(*mParams);
}

bool CallImpl::takeRemoteSdp(const sip_t *sip) {
    // Clears the fault of an earlier message. Without this, a later 180 with no body would still
    // show the old fault, and onInviteAnswer() would cancel a good call.
    mMedia.refuseRemote({});
    if (!carriesSdp(sip))
        return false;
    // An incoming call has no Call-ID of its own yet: the message's is the same.
    const std::string callId = sip->sip_call_id && sip->sip_call_id->i_id ? sip->sip_call_id->i_id : mCallId;
    if (!mMedia.takeRemoteSdp(bodyOf(sip), callId))
        return false;
    // The flag is true for an INVITE request, whose description we answer; a response has no
    // request line and gives false.
    mVideo.takeRemote(bodyOf(sip), sip->sip_request && sip->sip_request->rq_method == sip_method_invite);
    auto remote = mMedia.remoteParams();
    mVideo.describeRemote(*remote);
    // Read before mRemoteParams is replaced below, or there would be no change left to detect.
    const bool wasRecording = mRemoteParams && mRemoteParams->isRecording();
    // The peer's own word is kept apart from the merged flag, so that setRecordedElsewhere(false)
    // cannot erase it.
    mRemoteSdpRecording = remote->isRecording();
    remote->setRecording(mRemoteSdpRecording || mRecordedElsewhere);
    mRemoteParams = remote;
    if (wasRecording != remote->isRecording()) {
        auto self = shared_from_this();
        const bool recording = remote->isRecording();
        mListeners.notify([&](CallListener &listener) { listener.onRemoteRecording(self, recording); });
    }
    return true;
}

void CallImpl::endOnUnusableAnswer(bool cancel) {
    mReason = Reason::NotAcceptable;
    mError = true;
    mOutcome.endedLocally = true;
    // The fault is copied now because the next takeRemoteSdp() clears it. onInviteAnswer() hands
    // this text to finish() when the 487 to our CANCEL arrives.
    mErrorMessage = "Unusable session description: " + mMedia.sdpFault();
    // A CANCEL fits while the INVITE has no final answer; after a 2xx the dialog stands and takes
    // a BYE.
    if (cancel)
        nua_cancel(mHandle, TAG_END());
    else
        nua_bye(mHandle, TAG_END());
}

// The call's audio stream on address; its statistics and received keys come back to this call while it lives.
bool CallImpl::openStream(const std::string &address) {
    const std::string identity = mLocal ? mLocal->getUsername() + "@" + mLocal->getDomain() : std::string();
    // The streams get a weak pointer because the call owns them: a strong one would keep the call
    // alive forever. It also means the call must already be held by a shared_ptr here. Video opens
    // only if audio did, and one failure makes the result false.
    return mMedia.open(
               address, identity, weak_from_this(),
               {.statsUpdated =
                    [this](const std::shared_ptr<const CallStats> &stats) {
                        mManager.statsUpdated(shared_from_this(), stats);
                    },
                .dtmfReceived = [this](char digit) { mManager.dtmfReceived(shared_from_this(), digit); },
                .encryptionSettled = [this](bool ok, const std::string &why) { encryptionSettled(ok, why); }}) &&
           openVideo(address);
}

bool CallImpl::openVideo(const std::string &address) {
    // Video shares the audio's security object, so openStream() opens the audio first.
    return mVideo.open(
        address, weak_from_this(), mCurrentParams, mMedia.security(),
        {.statsUpdated =
             [this](const std::shared_ptr<const CallStats> &stats) {
                 mManager.statsUpdated(shared_from_this(), stats);
             },
         .frameDecoded =
             [this] {
                 auto self = shared_from_this();
                 mListeners.notify([&](CallListener &listener) { listener.onNextVideoFrameDecoded(self); });
             },
         .sourceFailed =
             [this](const std::string &source) {
                 auto self = shared_from_this();
                 mListeners.notify([&](CallListener &listener) { listener.onCameraNotWorking(self, source); });
             }});
}

void CallImpl::startRecording() {
    // The recorder starts with the video track already declared, and video is attached once it
    // runs. If it does not start, the recording flag keeps its value and tellRecording() finds
    // nothing new to say.
    if (mMedia.startRecording(mParams->getRecordFile(), mVideo.recordingTrack())) {
        mCurrentParams->setRecording(true);
        mVideo.record(mMedia.recording());
    }
    tellRecording();
}

void CallImpl::stopRecording() {
    // Video lets go before the audio side stops the recording, so that it never writes to one that
    // is finished.
    mVideo.record(nullptr);
    mMedia.stopRecording();
    mCurrentParams->setRecording(false);
    tellRecording();
}

void CallImpl::setRecordedElsewhere(bool recorded) {
    mRecordedElsewhere = recorded;
    // Before the peer's first description there is nothing to change; takeRemoteSdp() merges
    // mRecordedElsewhere later. If the peer itself records, a false here leaves the merged flag
    // true and the listeners hear nothing.
    if (!mRemoteParams || mRemoteParams->isRecording() == (mRemoteSdpRecording || recorded))
        return;
    mRemoteParams->setRecording(mRemoteSdpRecording || recorded);
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onRemoteRecording(self, recorded); });
}

void CallImpl::tellRecording() {
    const bool recording =
        mCurrentParams->isRecording() && mManager.host().callConfig().getBool("app", "record_aware", false);
    const bool established =
        mState == State::StreamsRunning || mState == State::Paused || mState == State::PausedByRemote;
    // Comparing with what was last told saves needless re-INVITEs: a recording started and stopped
    // while another exchange is pending ends up as false against false, and nothing is sent.
    if (recording == mToldRecording || mEnded || !mHandle || mPending != Pending::None || !established)
        return;
    // Set before the INVITE goes out, so that its answer is taken as an indication and no second
    // exchange starts meanwhile.
    mPending = Pending::Indication;
    const std::string sdp = localSdp(wantedDirection());
    nua_invite(mHandle, SIPTAG_CONTENT_TYPE_STR("application/sdp"), SIPTAG_PAYLOAD_STR(sdp.c_str()), TAG_END());
}

} // namespace parlovox::call
