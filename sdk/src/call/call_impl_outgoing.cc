// An outgoing call: its INVITE, the challenges it answers and the answers it gets.
#include "call/call_impl.hh"

#include <sched.h>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_tag.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>

#include "account/auth_store.hh"
#include "address/address_impl.hh"
#include "address/sip_reason.hh"
#include "call/call_host.hh"
#include "call/call_manager.hh"
#include "call/log_domain.hh"
#include "logging/log.hh"
#include "sip/challenge_answer.hh"
#include "sip/contact.hh"
#include "sip/tls_peer_check.hh"

namespace parlovox::call {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

// Needs a non-null requestUri. Both failures pass through OutgoingInit before fail(), so listeners
// see the call begin before it ends in Error.
bool CallImpl::start(const std::shared_ptr<const Address> &requestUri) {
    auto *stack = mManager.host().sipStack();
    mRequestUri = requestUri->asStringUriOnly();
    std::string nextHop = requestUri->getDomain();
    if (mAccount) {
        const auto params = mAccount->getParams();
        const auto routes = params->getRoutesAddresses();
        // The account's first route wins, then its server address; with neither, the INVITE goes
        // straight to the request URI's host.
        if (!routes.empty())
            mRoute = routes.front()->asStringUriOnly();
        else if (const auto server = params->getServerAddress())
            mRoute = server->asStringUriOnly();
    }
    TransportType transport = sip::hopTransport(mRequestUri);
    // The hop that takes the connection decides the certificate name, the local address and the
    // Contact's transport. A callee in one domain reached through a proxy in another is thus
    // checked against the proxy's name.
    if (!mRoute.empty()) {
        if (const auto hop = address::AddressImpl::parse(mRoute)) {
            nextHop = hop->getDomain();
            transport = sip::hopTransport(mRoute);
        }
    }
    // Made before the stack is checked, so that a call failing right here still leaves a log.
    createLog(sip::makeCnonce() + "@parlovox");
    if (!stack) {
        setState(State::OutgoingInit, "Starting outgoing call");
        fail(Reason::IOError, "SIP stack not running");
        return false;
    }
    // In place before the INVITE, which may be what opens the TLS connection to the hop.
    if (auto *check = stack->tlsPeerCheck())
        mTlsExpectation = check->expect(nextHop);
    // A failure is only noted here and acted on after OutgoingInit has been told.
    const bool bound = openStream(stack->localAddressFor(nextHop));
    std::string user = mLocal ? mLocal->getUsername() : std::string();
    mContact = "<" + sip::contactUri(*stack, user, stack->localAddressFor(nextHop), transport) + ">" + deviceInstance();
    mHandle = stack->createHandle(this, mCallId);
    setState(State::OutgoingInit, "Starting outgoing call");
    if (!bound) {
        fail(Reason::IOError, "No RTP port");
        return false;
    }
    // The first try carries no credentials; a 401 or 407 brings them in through answerChallenge().
    sendInvite({}, false);
    setState(State::OutgoingProgress, "Outgoing call in progress");
    // On the core's next turn, once the INVITE is on the wire: the answer then only has to wake them.
    std::weak_ptr<CallImpl> weak = shared_from_this();
    // The weak pointer keeps the queued task from prolonging the call's life, and mEnded covers a
    // call that ended before its turn came.
    mManager.host().postToCore([weak] {
        if (const auto self = weak.lock(); self && !self->mEnded)
            self->mMedia.prepare();
    });
    return true;
}

// Shared by the first INVITE, the answer to a challenge and the retries after a 488. Each builds
// its description anew, which is how a retry's changed settings reach the peer. mLocal and mRemote
// must be set.
void CallImpl::sendInvite(const std::string &authorization, bool proxyAuthorization) {
    const std::string sdp = localSdp(wantedDirection());
    std::string extra;
    for (const auto &[name, value] : mParams->customHeaders())
        extra += name + ": " + value + "\r\n";
    // Drops the final CR LF: two headers keep the one break between them, and the block does not
    // end in an empty line.
    if (!extra.empty())
        extra.resize(extra.size() - 2);
    const std::string from = address::headerText(*mLocal);
    const std::string to = address::headerText(*mRemote);
    const std::string route = mRoute.empty() ? std::string() : sip::routeHeader(mRoute);
    // SIP_NONE removes any such header the handle already holds; the string tags further down then
    // add at most one of the two.
    const auto *noAuthorization = static_cast<const sip_authorization_t *>(SIP_NONE);
    const auto *noProxyAuthorization = static_cast<const sip_proxy_authorization_t *>(SIP_NONE);
    // After a challenged INVITE with CSeq 5, mNextCseq is 6 and this gives "6 INVITE". At 0 the
    // text is empty and the tag is left out.
    const std::string cseq = mNextCseq ? std::to_string(mNextCseq) + " INVITE" : std::string();
    nua_invite(
        mHandle, NUTAG_URL(mRequestUri.c_str()), SIPTAG_FROM_STR(from.c_str()), SIPTAG_TO_STR(to.c_str()),
        TAG_IF(!route.empty(), NUTAG_INITIAL_ROUTE_STR(route.c_str())), SIPTAG_CONTACT_STR(mContact.c_str()),
        SIPTAG_AUTHORIZATION(noAuthorization), SIPTAG_PROXY_AUTHORIZATION(noProxyAuthorization),
        TAG_IF(!authorization.empty() && !proxyAuthorization, SIPTAG_AUTHORIZATION_STR(authorization.c_str())),
        TAG_IF(!authorization.empty() && proxyAuthorization, SIPTAG_PROXY_AUTHORIZATION_STR(authorization.c_str())),
        TAG_IF(!extra.empty(), SIPTAG_HEADER_STR(extra.c_str())), TAG_IF(!cseq.empty(), SIPTAG_CSEQ_STR(cseq.c_str())),
        SIPTAG_CONTENT_TYPE_STR("application/sdp"), SIPTAG_PAYLOAD_STR(sdp.c_str()), TAG_END());
}

// False leaves the handle as it was, and onInviteAnswer() then fails the call as Unauthorized.
bool CallImpl::answerChallenge(const sip_t *sip, bool proxy) {
    auto *stack = mManager.host().sipStack();
    // The count covers 401 and 407 together: two challenges are answered, say a proxy's and then
    // the server's, and the third makes it 3 and stops. Without the limit, a wrong password would
    // loop.
    if (!sip || !stack || ++mAuthAttempts > 2)
        return false;
    const std::string username = mLocal ? mLocal->getUsername() : std::string();
    const std::string domain = mLocal ? mLocal->getDomain() : std::string();
    auto &store = mManager.host().authStore();
    auto lookup = [&](const std::string &realm, const std::string &algorithm) {
        return store.digestCredentials(username, domain, realm, algorithm);
    };
    // The digest covers the method and the URI, so both must match what sendInvite() puts on the
    // request line.
    const auto answer = sip::answerChallenge(sip, proxy, "INVITE", mRequestUri, lookup);
    if (!answer)
        return false;
    // nua would hold the challenged INVITE for its own authenticator: a fresh handle with the same Call-ID
    // carries our answer instead.
    // RFC 3261 8.1.3.5: the new request has a higher CSeq than the one challenged.
    if (sip->sip_cseq)
        mNextCseq = sip->sip_cseq->cs_seq + 1;
    sip::Stack::destroyHandle(mHandle);
    mHandle = stack->createHandle(this, mCallId);
    log(LogLevel::Debug, LogDomain, "INVITE " + mCallId + " answered a challenge of realm " + answer->realm);
    sendInvite(answer->value, proxy);
    return true;
}

bool CallImpl::retryPlain(const sip_t *sip) {
    auto *stack = mManager.host().sipStack();
    // Encryption that was only a wish is not worth losing the call: the peer gets the same call in the clear.
    if (!stack || mPlainRetried || !mMedia.offeredEncryption() || mMedia.encryptionMandatory())
        return false;
    // Set before the new offer, so that a second 488 finds it and the call fails instead of
    // looping.
    mPlainRetried = true;
    log(LogLevel::Message, LogDomain, "call " + mCallId + ": encrypted offer refused, offering plain media");
    // Has to precede offerAgain(), which builds the new description at once.
    mMedia.offerPlainFromNowOn();
    offerAgain(sip);
    return true;
}

bool CallImpl::retryWithoutFeedback(const sip_t *sip) {
    if (!mManager.host().sipStack() || !offersFeedback())
        return false;
    // This flag both limits the retry to one and turns offersFeedback() false, so the description
    // built by offerAgain() already leaves the feedback profile out.
    mFeedbackRetried = true;
    log(LogLevel::Message, LogDomain, "call " + mCallId + ": offer with RTCP feedback refused, offering without");
    offerAgain(sip);
    return true;
}

bool CallImpl::offersFeedback() const {
    return !mFeedbackRetried && mAccount && mAccount->avpfEnabled();
}

// The Call-ID stays and the CSeq rises, so a refused 1 is followed by 2. No credentials are
// carried over: a server that wants them challenges again, which counts toward the same limit in
// answerChallenge(). Callers have checked that the stack exists.
void CallImpl::offerAgain(const sip_t *sip) {
    if (sip && sip->sip_cseq)
        mNextCseq = sip->sip_cseq->cs_seq + 1;
    sip::Stack::destroyHandle(mHandle);
    mHandle = mManager.host().sipStack()->createHandle(this, mCallId);
    sendInvite({}, false);
}

void CallImpl::onInviteAnswer(int status, const std::string &phrase, const sip_t *sip) {
    // A 100 comes from the next hop and says nothing of the peer, so it neither marks the peer as
    // reached nor moves the state.
    if (status <= 100 || mEnded)
        return;
    if (status < 200) {
        mOutcome.peerReached = true;
        if (takeRemoteSdp(sip) && mMedia.takeAnswerSecurity()) {
            mMedia.agree(mMedia.readRemoteAnswer());
            // Early media is only listened to: the microphone is not sent before the call is
            // answered.
            mMedia.setDirection(MediaDirection::RecvOnly);
            applyMedia();
            // Further provisional answers with a description apply their media again without
            // announcing the state twice.
            if (mState != State::OutgoingEarlyMedia)
                setState(State::OutgoingEarlyMedia, "Early media");
        } else if (!mMedia.sdpFault().empty() && !mOutcome.endedLocally) {
            // With endedLocally already set, a CANCEL is under way and no second one is sent.
            endOnUnusableAnswer(true);
        } else if (mState == State::OutgoingProgress) {
            setState(State::OutgoingRinging, "Remote ringing");
        }
        return;
    }
    if (status < 300) {
        // nua has sent the ACK by now. A peer on this machine that it woke is queued on this core, behind us (a
        // datagram's receiver wakes where its sender runs, the sender being expected to sleep): it goes first,
        // before the call's state changes and media start.
        sched_yield();
        mOutcome.peerReached = true;
        if (auto to = sip ? addressOfHeader(sip->sip_to) : nullptr)
            mTo = to;
        takeRemoteContact(sip);
        // Kept for later rather than acted on: the peer has answered, so the call must reach
        // Connected before it is hung up.
        bool secured = true;
        if (takeRemoteSdp(sip)) {
            mMedia.agree(mMedia.readRemoteAnswer());
            secured = mMedia.takeAnswerSecurity();
            // Port 0 in an answer refuses the stream; turning it into a fault sends it down the
            // same path as an unreadable description.
            if (mMedia.remoteAudio()->port == 0)
                mMedia.refuseRemote("audio stream refused");
        }
        if (!mMedia.sdpFault().empty()) {
            // An earlier provisional answer's description is no excuse for this one.
            mConnectedAt = Clock::now();
            mOutcome.answered = true;
            setState(State::Connected, "Connected");
            endOnUnusableAnswer(false);
            return;
        }
        // The peer's direction is seen from its side, hence the reversal: we want SendRecv, it
        // answers SendOnly, and we end up with RecvOnly.
        if (mMedia.remoteAudio())
            mMedia.setDirection(intersect(wantedDirection(), reverse(mMedia.remoteAudio()->direction)));
        mConnectedAt = Clock::now();
        mOutcome.answered = true;
        setState(State::Connected, "Connected");
        // Without usable keys applyMedia() is not even called, so no stream starts unprotected.
        // The reason and error set here are what the end of the call reports.
        if (!secured || !applyMedia()) {
            mReason = Reason::NotAcceptable;
            mError = true;
            nua_bye(mHandle, TAG_END());
            return;
        }
        if (mOutcome.endedLocally) {
            // Answered while our CANCEL was on its way: hang up.
            nua_bye(mHandle, TAG_END());
            return;
        }
        setState(State::StreamsRunning, "Streams running");
        return;
    }
    // Nothing is sent again once the call was ended on this side, hence the endedLocally test here
    // and on the 488 below.
    if ((status == 401 || status == 407) && !mOutcome.endedLocally && answerChallenge(sip, status == 407))
        return;
    // A peer that knows neither feedback nor encryption refuses both at once: each is given up in turn.
    if (status == 488 && !mOutcome.endedLocally && (retryWithoutFeedback(sip) || retryPlain(sip)))
        return;
    // 487 is the INVITE's final answer after our CANCEL. A message left by endOnUnusableAnswer()
    // makes it an error rather than a plain cancel.
    if (mOutcome.endedLocally && status == 487) {
        finish(mErrorMessage.empty() ? "Call cancelled" : mErrorMessage);
        return;
    }
    // A status without a received status line does not show that anyone was there, so it does not
    // count as reaching the peer.
    mOutcome.peerReached = mOutcome.peerReached || (sip && sip->sip_status && status < 900);
    // A 401 or 407 gets here when it could not be answered. Statuses from 700 up are outside SIP's
    // range and are mapped as -1, while a 486 goes through unchanged.
    mReason = status == 401 || status == 407 ? Reason::Unauthorized
                                             : address::reasonFromSipStatus(status < 700 ? status : -1, phrase);
    fail(mReason, phrase.empty() ? "Call failed" : phrase);
}

} // namespace parlovox::call
