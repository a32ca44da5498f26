#include "call/call_impl.hh"

#include <algorithm>
#include <cctype>
#include <utility>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/su_string.h>
#include <sofia-sip/url.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/error_info.hh>
#include <parlovox/headers.hh>
#include <parlovox/info_message.hh>
#include <parlovox/video.hh>

#include "account/auth_store.hh"
#include "address/address_impl.hh"
#include "address/sip_reason.hh"
#include "call/call_manager.hh"
#include "conference/identity.hh"
#include "core/core_impl.hh"
#include "e2e/device_trust.hh"
#include "e2e/identity_store.hh"
#include "logging/log.hh"
#include "sip/challenge_answer.hh"
#include "sip/contact.hh"
#include "sip/tls_peer_check.hh"

namespace parlovox::call {

namespace {

constexpr std::string_view Domain = "call";
using Clock = std::chrono::steady_clock;

std::string bodyOf(const sip_t *sip) {
    if (!sip || !sip->sip_payload || !sip->sip_payload->pl_data)
        return {};
    return std::string(sip->sip_payload->pl_data, sip->sip_payload->pl_len);
}

std::string contentTypeOf(const sip_t *sip) {
    return sip && sip->sip_content_type && sip->sip_content_type->c_type ? sip->sip_content_type->c_type : "";
}

bool carriesSdp(const sip_t *sip) {
    return su_casematch(contentTypeOf(sip).c_str(), "application/sdp") && !bodyOf(sip).empty();
}

// Loose routing keeps the request URI the callee's.
std::string routeHeader(const std::string &uri) {
    std::string route = uri;
    if (route.find(";lr") == std::string::npos)
        route += ";lr";
    return "<" + route + ">";
}

// "Signal=5" of application/dtmf-relay, or the bare digit of application/dtmf.
int dtmfOfInfo(const std::string &type, const std::string &body) {
    std::string digits;
    if (su_casematch(type.c_str(), "application/dtmf-relay")) {
        const auto at = body.find("Signal");
        if (at == std::string::npos)
            return -1;
        const auto equals = body.find('=', at);
        if (equals == std::string::npos)
            return -1;
        digits = body.substr(equals + 1);
    } else if (su_casematch(type.c_str(), "application/dtmf")) {
        digits = body;
    } else {
        return -1;
    }
    for (char c : digits)
        if (c != ' ' && c != '\t')
            return std::toupper(static_cast<unsigned char>(c));
    return -1;
}

bool isDtmf(char c) {
    return (c >= '0' && c <= '9') || c == '*' || c == '#' || (c >= 'A' && c <= 'D');
}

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
    log(LogLevel::Message, Domain,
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
    if ((encryption == MediaEncryption::SRTP && !mToldEncrypted) || (!encrypted && mToldEncrypted)) {
        mToldEncrypted = encrypted;
        mManager.encryptionChanged(shared_from_this(), encrypted, {});
    }
    return true;
}

void CallImpl::encryptionSettled(bool ok, const std::string &why) {
    if (mEnded)
        return;
    if (!ok) {
        log(LogLevel::Warning, Domain, "call " + mCallId + ": media encryption failed, " + why);
        mReason = Reason::NotAcceptable;
        mError = true;
        mErrorMessage = why;
        terminate();
        return;
    }
    log(LogLevel::Message, Domain, "call " + mCallId + ": media encryption established");
    mToldEncrypted = true;
    mManager.encryptionChanged(shared_from_this(), true, getLocalAuthenticationToken());
}

// ZRTP's short authentication string: empty answers until its handshake settled.

bool CallImpl::getAuthenticationTokenVerified() const {
    const auto outcome = mMedia.zrtp() ? mMedia.zrtp()->outcome() : std::nullopt;
    return outcome && outcome->verified;
}

bool CallImpl::getZrtpCacheMismatchFlag() const {
    const auto outcome = mMedia.zrtp() ? mMedia.zrtp()->outcome() : std::nullopt;
    return outcome && outcome->cacheMismatch;
}

std::string CallImpl::getLocalAuthenticationToken() const {
    const auto outcome = mMedia.zrtp() ? mMedia.zrtp()->outcome() : std::nullopt;
    return outcome ? outcome->localToken : std::string();
}

std::list<std::string> CallImpl::getRemoteAuthenticationTokens() const {
    const auto outcome = mMedia.zrtp() ? mMedia.zrtp()->outcome() : std::nullopt;
    return outcome ? outcome->remoteTokens : std::list<std::string>();
}

void CallImpl::checkAuthenticationTokenSelected(const std::string &token) {
    const auto &zrtp = mMedia.zrtp();
    if (!zrtp || !zrtp->outcome()) {
        log(LogLevel::Warning, Domain, "call " + mCallId + ": no authentication token to check yet");
        return;
    }
    const bool verified = zrtp->checkToken(token);
    log(LogLevel::Message, Domain,
        "call " + mCallId + ": authentication token " + (verified ? "verified" : "check failed"));
    if (verified) {
        if (auto core = std::dynamic_pointer_cast<core::CoreImpl>(getCore()); core && mRemote) {
            // The peer's end-to-end device when it named itself, else the place it answered from.
            const std::string user = conference::identityOf(*mRemote);
            core->deviceTrust().markCallVerified(
                user, mRemoteInstance.empty() ? mRemoteContact : e2e::deviceAddress(user, mRemoteInstance),
                mRemoteUserAgent);
        }
    }
    // Told at the next iterate, like every other event of the call.
    std::weak_ptr<CallImpl> weak = shared_from_this();
    mManager.host().postToCore([weak, verified] {
        if (auto self = weak.lock())
            self->mListeners.notify(
                [&](CallListener &listener) { listener.onAuthenticationTokenVerified(self, verified); });
    });
}

void CallImpl::takeRemoteContact(const sip_t *sip) {
    if (!sip || !sip->sip_contact)
        return;
    if (char *text = url_as_string(nullptr, sip->sip_contact->m_url)) {
        mRemoteContact = text;
        su_free(nullptr, text);
    }
    mRemoteIsFocus =
        msg_params_find(sip->sip_contact->m_params, "isfocus") || url_has_param(sip->sip_contact->m_url, "isfocus");
    const auto *agent = sip->sip_user_agent ? sip->sip_user_agent : sip->sip_server;
    mRemoteUserAgent = agent && agent->g_string ? agent->g_string : "";
    // +sip.instance="<urn:uuid:ID>" (RFC 5626): the id the peer's end-to-end device goes by.
    mRemoteInstance.clear();
    if (const char *instance = msg_header_find_param(sip->sip_contact->m_common, "+sip.instance=")) {
        const std::string_view value(instance);
        constexpr std::string_view Prefix = "\"<urn:uuid:";
        if (value.size() > Prefix.size() + 2 && value.substr(0, Prefix.size()) == Prefix &&
            value.substr(value.size() - 2) == ">\"") {
            const auto id = value.substr(Prefix.size(), value.size() - Prefix.size() - 2);
            if (std::all_of(id.begin(), id.end(),
                            [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == '-'; }))
                mRemoteInstance = std::string(id);
        }
    }
}

std::string CallImpl::deviceInstance() const {
    auto core = std::dynamic_pointer_cast<core::CoreImpl>(getCore());
    const std::string id = core && mAccount ? core->deviceInstanceId(*mAccount) : std::string();
    return id.empty() ? std::string() : ";+sip.instance=\"<urn:uuid:" + id + ">\"";
}

void CallImpl::skipZrtpAuthentication() {
    // The call goes on encrypted and unverified; the next call asks again.
    log(LogLevel::Message, Domain, "call " + mCallId + ": authentication token check skipped");
}

void CallImpl::createLog(const std::string &callId) {
    mCallId = callId;
    storage::NewCallLog data;
    data.dir = mDir;
    data.from = mDir == Dir::Outgoing ? mLocal : mRemote;
    data.to = mDir == Dir::Outgoing ? mRemote : mLocal;
    data.callId = callId;
    data.conference = mConference;
    mLog = mManager.logs().create(data);
    mManager.logUpdated(mLog);
}

void CallImpl::markConference() {
    if (mConference)
        return;
    mConference = true;
    // Before the log exists (a call from a focus is tied at its creation) the flag goes in with it.
    if (mLog) {
        mLog->setConference(true);
        mManager.logs().save(mLog);
    }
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

std::shared_ptr<const CallStats> CallImpl::getStats(StreamType type) const {
    return type == StreamType::Audio ? mMedia.stats() : type == StreamType::Video ? mVideo.stats() : nullptr;
}

MediaDirection CallImpl::wantedDirection() const {
    if (!mPausedByUs)
        return MediaDirection::SendRecv;
    return mPausedByPeer ? MediaDirection::Inactive : MediaDirection::SendOnly;
}

std::string CallImpl::localSdp(MediaDirection direction, const std::optional<AudioAgreement> &answer) {
    mToldRecording =
        mCurrentParams->isRecording() && mManager.host().callConfig().getBool("app", "record_aware", false);
    const std::string audio = mMedia.localSdp(direction, *mParams, mCurrentParams->isRecording(), answer);
    return audio + mVideo.localSection(*mParams, audio, direction, answer.has_value());
}

void CallImpl::setNativeVideoWindowId(void *id) {
    if (mVideo.setRenderer(id))
        return;
    log(LogLevel::Warning, Domain, "call " + mCallId + ": the remote video cannot be drawn there");
    auto self = shared_from_this();
    mListeners.notify(
        [&](CallListener &listener) { listener.onVideoDisplayErrorOccurred(self, CallVideo::NotARenderer); });
}

void CallImpl::setVideoSource(std::shared_ptr<const VideoSourceDescriptor> source) {
    // The call keeps its own copy: the program goes on changing the descriptor it gave.
    mVideo.setSource(source ? source->clone() : nullptr);
    if (mState == State::StreamsRunning)
        mVideo.apply(*mParams);
}

bool CallImpl::takeRemoteSdp(const sip_t *sip) {
    mMedia.refuseRemote({});
    if (!carriesSdp(sip))
        return false;
    // An incoming call has no Call-ID of its own yet: the message's is the same.
    const std::string callId = sip->sip_call_id && sip->sip_call_id->i_id ? sip->sip_call_id->i_id : mCallId;
    if (!mMedia.takeRemoteSdp(bodyOf(sip), callId))
        return false;
    mVideo.takeRemote(bodyOf(sip), sip->sip_request && sip->sip_request->rq_method == sip_method_invite);
    auto remote = mMedia.remoteParams();
    mVideo.describeRemote(*remote);
    const bool wasRecording = mRemoteParams && mRemoteParams->isRecording();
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
    mErrorMessage = "Unusable session description: " + mMedia.sdpFault();
    if (cancel)
        nua_cancel(mHandle, TAG_END());
    else
        nua_bye(mHandle, TAG_END());
}

// Outgoing

bool CallImpl::start(const std::shared_ptr<const Address> &requestUri) {
    auto *stack = mManager.host().sipStack();
    mRequestUri = requestUri->asStringUriOnly();
    std::string nextHop = requestUri->getDomain();
    if (mAccount) {
        const auto params = mAccount->getParams();
        const auto routes = params->getRoutesAddresses();
        if (!routes.empty())
            mRoute = routes.front()->asStringUriOnly();
        else if (const auto server = params->getServerAddress())
            mRoute = server->asStringUriOnly();
    }
    TransportType transport = sip::hopTransport(mRequestUri);
    if (!mRoute.empty()) {
        if (const auto hop = address::AddressImpl::parse(mRoute)) {
            nextHop = hop->getDomain();
            transport = sip::hopTransport(mRoute);
        }
    }
    createLog(sip::makeCnonce() + "@parlovox");
    if (!stack) {
        setState(State::OutgoingInit, "Starting outgoing call");
        fail(Reason::IOError, "SIP stack not running");
        return false;
    }
    if (auto *check = stack->tlsPeerCheck())
        mTlsExpectation = check->expect(nextHop);
    const bool bound = openStream(stack->localAddressFor(nextHop));
    std::string user = mLocal ? mLocal->getUsername() : std::string();
    mContact = "<" + sip::contactUri(*stack, user, stack->localAddressFor(nextHop), transport) + ">" + deviceInstance();
    mHandle = stack->createHandle(this, mCallId);
    setState(State::OutgoingInit, "Starting outgoing call");
    if (!bound) {
        fail(Reason::IOError, "No RTP port");
        return false;
    }
    sendInvite({}, false);
    setState(State::OutgoingProgress, "Outgoing call in progress");
    return true;
}

void CallImpl::sendInvite(const std::string &authorization, bool proxyAuthorization) {
    const std::string sdp = localSdp(wantedDirection());
    std::string extra;
    for (const auto &[name, value] : mParams->customHeaders())
        extra += name + ": " + value + "\r\n";
    if (!extra.empty())
        extra.resize(extra.size() - 2);
    const std::string from = address::headerText(*mLocal);
    const std::string to = address::headerText(*mRemote);
    const std::string route = mRoute.empty() ? std::string() : routeHeader(mRoute);
    const auto *noAuthorization = static_cast<const sip_authorization_t *>(SIP_NONE);
    const auto *noProxyAuthorization = static_cast<const sip_proxy_authorization_t *>(SIP_NONE);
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

bool CallImpl::answerChallenge(const sip_t *sip, bool proxy) {
    auto *stack = mManager.host().sipStack();
    if (!sip || !stack || ++mAuthAttempts > 2)
        return false;
    const std::string username = mLocal ? mLocal->getUsername() : std::string();
    const std::string domain = mLocal ? mLocal->getDomain() : std::string();
    auto &store = mManager.host().authStore();
    auto lookup = [&](const std::string &realm, const std::string &algorithm) {
        return store.digestCredentials(username, domain, realm, algorithm);
    };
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
    log(LogLevel::Debug, Domain, "INVITE " + mCallId + " answered a challenge of realm " + answer->realm);
    sendInvite(answer->value, proxy);
    return true;
}

bool CallImpl::retryPlain(const sip_t *sip) {
    auto *stack = mManager.host().sipStack();
    // Encryption that was only a wish is not worth losing the call: the peer gets the same call in the clear.
    if (!stack || mPlainRetried || !mMedia.offeredEncryption() || mMedia.encryptionMandatory())
        return false;
    mPlainRetried = true;
    log(LogLevel::Message, Domain, "call " + mCallId + ": encrypted offer refused, offering plain media");
    mMedia.offerPlainFromNowOn();
    if (sip && sip->sip_cseq)
        mNextCseq = sip->sip_cseq->cs_seq + 1;
    sip::Stack::destroyHandle(mHandle);
    mHandle = stack->createHandle(this, mCallId);
    sendInvite({}, false);
    return true;
}

void CallImpl::onInviteAnswer(int status, const std::string &phrase, const sip_t *sip) {
    if (status <= 100 || mEnded)
        return;
    if (status < 200) {
        mOutcome.peerReached = true;
        if (takeRemoteSdp(sip) && mMedia.takeAnswerSecurity()) {
            mMedia.agree(mMedia.readRemoteAnswer());
            mMedia.setDirection(MediaDirection::RecvOnly);
            applyMedia();
            if (mState != State::OutgoingEarlyMedia)
                setState(State::OutgoingEarlyMedia, "Early media");
        } else if (!mMedia.sdpFault().empty() && !mOutcome.endedLocally) {
            endOnUnusableAnswer(true);
        } else if (mState == State::OutgoingProgress) {
            setState(State::OutgoingRinging, "Remote ringing");
        }
        return;
    }
    if (status < 300) {
        mOutcome.peerReached = true;
        if (auto to = sip ? addressOfHeader(sip->sip_to) : nullptr)
            mTo = to;
        takeRemoteContact(sip);
        bool secured = true;
        if (takeRemoteSdp(sip)) {
            mMedia.agree(mMedia.readRemoteAnswer());
            secured = mMedia.takeAnswerSecurity();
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
        if (mMedia.remoteAudio())
            mMedia.setDirection(intersect(wantedDirection(), reverse(mMedia.remoteAudio()->direction)));
        mConnectedAt = Clock::now();
        mOutcome.answered = true;
        setState(State::Connected, "Connected");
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
    if ((status == 401 || status == 407) && !mOutcome.endedLocally && answerChallenge(sip, status == 407))
        return;
    if (status == 488 && !mOutcome.endedLocally && retryPlain(sip))
        return;
    if (mOutcome.endedLocally && status == 487) {
        finish(mErrorMessage.empty() ? "Call cancelled" : mErrorMessage);
        return;
    }
    mOutcome.peerReached = mOutcome.peerReached || (sip && sip->sip_status && status < 900);
    mReason = status == 401 || status == 407 ? Reason::Unauthorized
                                             : address::reasonFromSipStatus(status < 700 ? status : -1, phrase);
    fail(mReason, phrase.empty() ? "Call failed" : phrase);
}

void CallImpl::fail(Reason reason, const std::string &message) {
    mReason = reason;
    mOutcome.reason = reason;
    mError = true;
    finish(message);
}

// Incoming

// The call's audio stream on address; its statistics and received keys come back to this call while it lives.
bool CallImpl::openStream(const std::string &address) {
    const std::string identity = mLocal ? mLocal->getUsername() + "@" + mLocal->getDomain() : std::string();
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

bool CallImpl::receive(nua_handle_t *handle, const sip_t *sip) {
    mHandle = handle;
    auto *stack = mManager.host().sipStack();
    const std::string callId = sip && sip->sip_call_id && sip->sip_call_id->i_id ? sip->sip_call_id->i_id : "";
    mRemoteOffered = takeRemoteSdp(sip);
    takeRemoteContact(sip);
    // A body that claims to be SDP but is not one is no offer we can answer, nor a call without an offer.
    const bool unreadableOffer = carriesSdp(sip) && !mRemoteOffered;
    std::string peerHost = mMedia.remoteAudio() ? mMedia.remoteAudio()->address : "127.0.0.1";
    const bool bound = openStream(stack->localAddressFor(peerHost));
    std::string user = mLocal ? mLocal->getUsername() : std::string();
    mContact =
        "<" + sip::contactUri(*stack, user, mMedia.address(), sip::arrivalTransport(sip)) + ">" + deviceInstance();
    createLog(callId);
    if (mRemoteOffered)
        mMedia.agree(mMedia.chooseFromRemoteOffer());
    const bool acceptable =
        bound && !unreadableOffer &&
        (!mRemoteOffered || (mMedia.agreement() && mMedia.remoteAudio()->port != 0 && mMedia.takeOfferSecurity()));
    if (!acceptable) {
        // Nothing in the offer we can take: 488 before anyone hears of the call, which only its log tells.
        log(LogLevel::Message, Domain, "call " + mCallId + ": offer not acceptable, refused with 488");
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

// Hold, updates, re-INVITEs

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
    log(LogLevel::Warning, Domain, "re-INVITE of " + mCallId + " refused: " + std::to_string(status) + " " + phrase);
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

// DTMF, INFO, transfers

int CallImpl::sendDtmf(char digit) {
    if (!isDtmf(digit) || mEnded || !mHandle || !answered())
        return -1;
    if (mManager.host().callConfig().getBool("sip", "use_info_dtmf", false)) {
        const std::string body = std::string("Signal=") + digit + "\r\nDuration=160\r\n";
        nua_info(mHandle, SIPTAG_CONTENT_TYPE_STR("application/dtmf-relay"), SIPTAG_PAYLOAD_STR(body.c_str()),
                 TAG_END());
        return 0;
    }
    return mMedia.sendDtmf(digit);
}

void CallImpl::onInfo(const sip_t *sip) {
    Headers headers;
    for (const sip_unknown_t *unknown = sip ? sip->sip_unknown : nullptr; unknown; unknown = unknown->un_next)
        if (unknown->un_name && unknown->un_value)
            headers.addHeader(unknown->un_name, unknown->un_value);
    const std::string type = contentTypeOf(sip);
    const std::string body = bodyOf(sip);
    auto message = std::make_shared<const InfoMessage>(std::move(headers), type, body);
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onInfoMessageReceived(self, message); });
    const int dtmf = dtmfOfInfo(type, body);
    if (dtmf > 0 && isDtmf(static_cast<char>(dtmf)))
        mManager.dtmfReceived(self, dtmf);
}

int CallImpl::transferTo(std::shared_ptr<Address> target) {
    if (!target || mEnded || !mHandle)
        return -1;
    const std::string uri = target->asStringUriOnly();
    if (ringing()) {
        // Forwarding a ringing call (to voicemail, say) is a redirect, not a transfer.
        mReason = Reason::MovedPermanently;
        mOutcome.endedLocally = true;
        const std::string contact = "<" + uri + ">";
        nua_respond(mHandle, SIP_302_MOVED_TEMPORARILY, SIPTAG_CONTACT_STR(contact.c_str()), TAG_END());
        return 0;
    }
    if (!answered())
        return -1;
    mTransfer.refer(mHandle, uri);
    mManager.transferStateChanged(shared_from_this(), mTransfer.state());
    return 0;
}

int CallImpl::transferToAnother(std::shared_ptr<Call> dest) {
    auto other = std::dynamic_pointer_cast<CallImpl>(dest);
    if (!other || other.get() == this || mEnded || !mHandle || !answered() || !other->answered() || other->mEnded ||
        !other->mHandle)
        return -1;
    const std::string target = CallTransfer::replacingTarget(other->mRemote->asStringUriOnly(), other->mHandle);
    if (target.empty())
        return -1;
    mTransfer.referReplacing(mHandle, target, other);
    mManager.transferStateChanged(shared_from_this(), mTransfer.state());
    return 0;
}

void CallImpl::onNotify(const sip_t *sip) {
    const auto changed = mTransfer.onNotify(sip);
    if (!changed)
        return;
    const State state = *changed;
    mManager.transferStateChanged(shared_from_this(), state);
    if (state == State::Connected) {
        // The transfer took: our part in the call is over.
        mReason = Reason::Transferred;
        mOutcome.endedLocally = true;
        nua_bye(mHandle, TAG_END());
        if (auto other = mTransfer.replaced())
            other->terminate();
    }
}

void CallImpl::onRefer(const sip_t *sip) {
    auto referral = CallTransfer::readRefer(sip);
    if (!referral)
        return;
    const std::shared_ptr<const Address> address = referral->target;
    const std::string &replaces = referral->replaces;
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onReferRequested(self, address); });
    // Referred is a passing state: this call goes on as it was until the referrer ends it.
    const State before = mState;
    setState(State::Referred, "Referred");
    mManager.referred(self, address, replaces);
    if (!mEnded && mState == State::Referred)
        setState(before, "Call resumed after the transfer request");
}

// The end

void CallImpl::finish(const std::string &message) {
    if (mEnded)
        return;
    close();
    setState(mError ? State::Error : State::End, message);
    release();
}

void CallImpl::close() {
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
    if (mLog) {
        mManager.logs().finish(mLog, mOutcome, duration, getCurrentQuality());
        mManager.logUpdated(mLog);
    }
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

void CallImpl::startRecording() {
    if (mMedia.startRecording(mParams->getRecordFile(), mVideo.recordingTrack())) {
        mCurrentParams->setRecording(true);
        mVideo.record(mMedia.recording());
    }
    tellRecording();
}

void CallImpl::stopRecording() {
    mVideo.record(nullptr);
    mMedia.stopRecording();
    mCurrentParams->setRecording(false);
    tellRecording();
}

void CallImpl::tellRecording() {
    const bool recording =
        mCurrentParams->isRecording() && mManager.host().callConfig().getBool("app", "record_aware", false);
    const bool established =
        mState == State::StreamsRunning || mState == State::Paused || mState == State::PausedByRemote;
    if (recording == mToldRecording || mEnded || !mHandle || mPending != Pending::None || !established)
        return;
    mPending = Pending::Indication;
    const std::string sdp = localSdp(wantedDirection());
    nua_invite(mHandle, SIPTAG_CONTENT_TYPE_STR("application/sdp"), SIPTAG_PAYLOAD_STR(sdp.c_str()), TAG_END());
}

void CallImpl::onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *, const sip_t *sip,
                          tagi_t tags[]) {
    auto keep = shared_from_this();
    const std::string text = phrase ? phrase : "";
    log(LogLevel::Debug, Domain, std::string(nua_event_name(event)) + " " + std::to_string(status) + " " + text);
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
