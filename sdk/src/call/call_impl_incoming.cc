// An incoming call: its INVITE taken, rung, answered or refused.
#include "call/call_impl.hh"

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/factory.hh>

#include "address/address_impl.hh"
#include "address/sip_reason.hh"
#include "call/call_host.hh"
#include "call/call_manager.hh"
#include "call/log_domain.hh"
#include "call/sip_body.hh"
#include "logging/log.hh"
#include "sip/contact.hh"

namespace parlovox::call {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

bool CallImpl::receive(nua_handle_t *handle, const sip_t *sip) {
    mHandle = handle;
    auto *stack = mManager.host().sipStack();
    const std::string callId = sip && sip->sip_call_id && sip->sip_call_id->i_id ? sip->sip_call_id->i_id : "";
    mRemoteOffered = takeRemoteSdp(sip);
    takeRemoteContact(sip);
    // A conference's invitation names it by its subject, which the ringing call shows.
    if (mRemoteParams && sip && sip->sip_subject && sip->sip_subject->g_value)
        mRemoteParams->addCustomHeader("Subject", sip->sip_subject->g_value);
    // A body that claims to be SDP but is not one is no offer we can answer, nor a call without an offer.
    const bool unreadableOffer = carriesSdp(sip) && !mRemoteOffered;
    std::string peerHost = mMedia.remoteAudio() ? mMedia.remoteAudio()->address : "127.0.0.1";
    const bool bound = openStream(stack->localAddressFor(peerHost));
    std::string user = mLocal ? mLocal->getUsername() : std::string();
    const std::string contactUri = sip::contactUri(*stack, user, mMedia.address(), sip::arrivalTransport(sip));
    mContact = "<" + contactUri + ">" + deviceInstance();
    // A focus calling us in shows the others the name our answer gives, which its To cannot carry.
    const auto identity = mAccount && mAccount->getParams() ? mAccount->getParams()->getIdentityAddress() : nullptr;
    if (mRemote && mRemote->hasUriParam("isfocus") && identity && !identity->getDisplayName().empty()) {
        auto named = Factory::get()->createAddress(contactUri);
        if (named && named->setDisplayName(identity->getDisplayName()) == 0)
            mContact = address::headerText(*named) + deviceInstance();
    }
    createLog(callId);
    if (mRemoteOffered)
        mMedia.agree(mMedia.chooseFromRemoteOffer());
    const bool acceptable =
        bound && !unreadableOffer &&
        (!mRemoteOffered || (mMedia.agreement() && mMedia.remoteAudio()->port != 0 && mMedia.takeOfferSecurity()));
    if (!acceptable) {
        // Nothing in the offer we can take: 488 before anyone hears of the call, which only its log tells.
        log(LogLevel::Message, LogDomain, "call " + mCallId + ": offer not acceptable, refused with 488");
        mReason = Reason::NotAcceptable;
        mOutcome.reason = Reason::NotAcceptable;
        mError = true;
        nua_respond(mHandle, 488, "Not Acceptable Here", TAG_END());
        close();
        return false;
    }
    return true;
}

void CallImpl::ring() {
    setState(State::IncomingReceived, "Incoming call");
    if (mState != State::IncomingReceived)
        return;
    const int timeout = mManager.host().callConfig().getInt("sip", "incoming_call_timeout", 30);
    if (timeout > 0)
        mRingUntil = Clock::now() + std::chrono::seconds(timeout);
    nua_respond(mHandle, SIP_180_RINGING, SIPTAG_CONTACT_STR(mContact.c_str()), TAG_END());
}

void CallImpl::tick(Clock::time_point now) {
    if (mRingUntil && ringing() && now >= *mRingUntil) {
        mRingUntil.reset();
        mOutcome.endedLocally = true;
        mOutcome.reason = Reason::NotAnswered;
        mReason = Reason::NotAnswered;
        nua_respond(mHandle, 480, "Temporarily Unavailable", TAG_END());
    }
}

int CallImpl::acceptWithParams(std::shared_ptr<CallParams> params) {
    if (!ringing() || mEnded)
        return -1;
    if (params) {
        mParams = params->clone();
        mMedia.setMicrophoneMuted(!mParams->micEnabled());
    }
    mRingUntil.reset();
    std::string sdp;
    if (mRemoteOffered) {
        mMedia.setDirection(intersect(reverse(mMedia.remoteAudio()->direction), wantedDirection()));
        sdp = localSdp(mMedia.direction(), mMedia.agreement());
    } else {
        sdp = localSdp(wantedDirection());
    }
    nua_respond(mHandle, SIP_200_OK, SIPTAG_CONTACT_STR(mContact.c_str()), SIPTAG_CONTENT_TYPE_STR("application/sdp"),
                SIPTAG_PAYLOAD_STR(sdp.c_str()), TAG_END());
    mAwaitingAck = true;
    mConnectedAt = Clock::now();
    mOutcome.answered = true;
    setState(State::Connected, "Connected");
    if (mRemoteOffered) {
        applyMedia();
        setState(State::StreamsRunning, "Streams running");
    }
    return 0;
}

int CallImpl::refuse(int status, const std::string &phrase) {
    if (!ringing() || mEnded)
        return -1;
    mRingUntil.reset();
    mOutcome.endedLocally = true;
    mOutcome.reason = mReason;
    // The stack keeps the phrase's pointer until it sends the response: it lives in the handle's home until then.
    nua_respond(mHandle, status, su_strdup(nua_handle_home(mHandle), phrase.c_str()), TAG_END());
    return 0;
}

int CallImpl::decline(Reason reason) {
    if (!ringing())
        return -1;
    mReason = reason == Reason::None ? Reason::Declined : reason;
    const auto [status, phrase] = address::refusalFor(mReason);
    return refuse(status, phrase);
}

} // namespace parlovox::call
