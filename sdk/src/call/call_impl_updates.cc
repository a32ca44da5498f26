// Hold, resume and updates of an established call: the re-INVITEs it sends and receives.
#include "call/call_impl.hh"

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>

#include "call/call_manager.hh"
#include "call/log_domain.hh"
#include "logging/log.hh"

namespace parlovox::call {

int CallImpl::pause() {
    if (mEnded || mPending != Pending::None || (mState != State::StreamsRunning && mState != State::PausedByRemote))
        return -1;
    mPausedByUs = true;
    mPending = Pending::Pause;
    setState(State::Pausing, "Pausing call");
    const std::string sdp = localSdp(wantedDirection());
    nua_invite(mHandle, SIPTAG_CONTENT_TYPE_STR("application/sdp"), SIPTAG_PAYLOAD_STR(sdp.c_str()), TAG_END());
    return 0;
}

int CallImpl::resume() {
    if (mEnded || mPending != Pending::None || mState != State::Paused)
        return -1;
    mPausedByUs = false;
    mPending = Pending::Resume;
    setState(State::Resuming, "Resuming call");
    const std::string sdp = localSdp(wantedDirection());
    nua_invite(mHandle, SIPTAG_CONTENT_TYPE_STR("application/sdp"), SIPTAG_PAYLOAD_STR(sdp.c_str()), TAG_END());
    return 0;
}

int CallImpl::update(std::shared_ptr<CallParams> params) {
    if (mEnded || mPending != Pending::None || mState != State::StreamsRunning)
        return -1;
    if (mAwaitingAck) {
        // Sent once the peer has acknowledged the call; an INVITE now could overtake our answer.
        mUpdateAfterAck = params ? params->clone() : mParams->clone();
        return 0;
    }
    if (params) {
        const bool recording = mCurrentParams->isRecording();
        mParams = params->clone();
        mCurrentParams->setRecordFile(mParams->getRecordFile());
        mCurrentParams->setRecording(recording);
    }
    mPending = Pending::Update;
    setState(State::Updating, "Updating call");
    const std::string sdp = localSdp(wantedDirection());
    nua_invite(mHandle, SIPTAG_CONTENT_TYPE_STR("application/sdp"), SIPTAG_PAYLOAD_STR(sdp.c_str()), TAG_END());
    return 0;
}

void CallImpl::onReinviteAnswer(int status, const std::string &phrase, const sip_t *sip) {
    if (status < 200)
        return;
    const Pending pending = mPending;
    mPending = Pending::None;
    if (status < 300) {
        if (takeRemoteSdp(sip)) {
            if (auto agreement = mMedia.readRemoteAnswer())
                mMedia.agree(agreement);
            if (!mMedia.takeAnswerSecurity()) {
                mReason = Reason::NotAcceptable;
                mError = true;
                mOutcome.endedLocally = true;
                nua_bye(mHandle, TAG_END());
                return;
            }
            mMedia.setDirection(intersect(wantedDirection(), reverse(mMedia.remoteAudio()->direction)));
            // A peer that disables the stream in its answer leaves us no audio.
            if (mMedia.remoteAudio()->port == 0) {
                mMedia.refuseRemote("audio stream refused");
                endOnUnusableAnswer(false);
                return;
            }
            applyMedia();
        } else if (!mMedia.sdpFault().empty()) {
            endOnUnusableAnswer(false);
            return;
        }
        switch (pending) {
        case Pending::Indication:
            break;
        case Pending::Pause:
            setState(State::Paused, "Call paused");
            break;
        case Pending::Resume:
            setState(mPausedByPeer ? State::PausedByRemote : State::StreamsRunning,
                     mPausedByPeer ? "Call paused by remote" : "Streams running");
            break;
        default:
            setState(mPausedByUs ? State::Paused : State::StreamsRunning, "Streams running");
            break;
        }
        // A recording that started or stopped meanwhile is told now.
        tellRecording();
        return;
    }
    log(LogLevel::Warning, LogDomain, "re-INVITE of " + mCallId + " refused: " + std::to_string(status) + " " + phrase);
    if (status == 481 || status == 408) {
        mOutcome.endedLocally = true;
        nua_bye(mHandle, TAG_END());
        return;
    }
    if (pending == Pending::Indication) {
        // The peer did not take it: the next chance tells it again.
        mToldRecording = !mToldRecording;
        return;
    }
    // The old session goes on.
    if (pending == Pending::Pause)
        mPausedByUs = false;
    else if (pending == Pending::Resume)
        mPausedByUs = true;
    setState(mPausedByUs     ? State::Paused
             : mPausedByPeer ? State::PausedByRemote
                             : State::StreamsRunning,
             "Update refused");
}

void CallImpl::onReinvite(const sip_t *sip) {
    const bool hasOffer = takeRemoteSdp(sip);
    if (!hasOffer && !mMedia.sdpFault().empty()) {
        // The session goes on as it was.
        nua_respond(mHandle, SIP_488_NOT_ACCEPTABLE, TAG_END());
        return;
    }
    if (!hasOffer) {
        // An offer-less re-INVITE: we offer, the answer comes with the ACK.
        mRemoteOffered = false;
        const std::string sdp = localSdp(wantedDirection());
        nua_respond(mHandle, SIP_200_OK, SIPTAG_CONTACT_STR(mContact.c_str()),
                    SIPTAG_CONTENT_TYPE_STR("application/sdp"), SIPTAG_PAYLOAD_STR(sdp.c_str()), TAG_END());
        return;
    }
    auto agreement = mMedia.chooseFromRemoteOffer();
    if (!agreement || !mMedia.takeOfferSecurity()) {
        nua_respond(mHandle, SIP_488_NOT_ACCEPTABLE, TAG_END());
        return;
    }
    mMedia.agree(agreement);
    const MediaDirection offered = mMedia.remoteAudio()->direction;
    // Port 0 disables the stream: nothing is sent until an offer enables it again.
    const bool disabled = mMedia.remoteAudio()->port == 0;
    const bool peerHolds = offered == MediaDirection::SendOnly || offered == MediaDirection::Inactive ||
                           mMedia.remoteAudio()->address == "0.0.0.0" || disabled;
    mMedia.setDirection(intersect(reverse(offered), wantedDirection()));
    const std::string sdp = localSdp(mMedia.direction(), mMedia.agreement());
    nua_respond(mHandle, SIP_200_OK, SIPTAG_CONTACT_STR(mContact.c_str()), SIPTAG_CONTENT_TYPE_STR("application/sdp"),
                SIPTAG_PAYLOAD_STR(sdp.c_str()), TAG_END());
    if (disabled)
        mMedia.stop();
    else
        applyMedia();
    if (peerHolds && !mPausedByPeer) {
        mPausedByPeer = true;
        setState(State::PausedByRemote, "Call paused by remote");
        return;
    }
    if (peerHolds) {
        // Held before and still held (sendonly turned inactive, say): nothing new to tell.
        return;
    }
    // A resume is an update too: the application hears of it before the stream runs again.
    mPausedByPeer = false;
    setState(State::UpdatedByRemote, "Call updated by remote");
    setState(mPausedByUs ? State::Paused : State::StreamsRunning, mPausedByUs ? "Call paused" : "Streams running");
}

} // namespace parlovox::call
