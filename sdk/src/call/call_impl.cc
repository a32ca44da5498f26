#include "call/call_impl.hh"

#include <random>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/su_string.h>
#include <sofia-sip/url.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/audio_device.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/error_info.hh>
#include <parlovox/headers.hh>
#include <parlovox/info_message.hh>

#include "account/auth_store.hh"
#include "address/address_impl.hh"
#include "address/sip_reason.hh"
#include "call/call_manager.hh"
#include "logging/log.hh"
#include "media/srtp_session.hh"
#include "sip/challenge_answer.hh"
#include "sip/contact.hh"
#include "sip/tls_peer_check.hh"
#include "text/numbers.hh"
#include "text/percent_coding.hh"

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

// The SIP answer that refuses a call for reason.
std::pair<int, const char *> refusalFor(Reason reason) {
    switch (reason) {
    case Reason::Busy:
        return {486, "Busy Here"};
    case Reason::DoNotDisturb:
        return {486, "Do Not Disturb"};
    case Reason::NotAnswered:
    case Reason::TemporarilyUnavailable:
        return {480, "Temporarily Unavailable"};
    case Reason::Forbidden:
        return {403, "Forbidden"};
    case Reason::NotFound:
        return {404, "Not Found"};
    case Reason::NotAcceptable:
        return {488, "Not Acceptable Here"};
    case Reason::Gone:
        return {410, "Gone"};
    case Reason::NotImplemented:
        return {501, "Not Implemented"};
    case Reason::Unknown:
        return {500, "Server Internal Error"};
    default:
        return {603, "Decline"};
    }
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

// The status line of a message/sipfrag body.
int sipfragStatus(const std::string &body) {
    if (body.rfind("SIP/2.0 ", 0) != 0 || body.size() < 11)
        return 0;
    return text::parseNumber<int>(std::string_view(body).substr(8, 3)).value_or(0);
}

} // namespace

CallImpl::CallImpl(CallManager &manager, Setup setup)
    : mManager(manager), mDir(setup.dir), mLocal(std::move(setup.local)), mRemote(std::move(setup.remote)),
      mAccount(std::move(setup.account)), mParams(setup.params ? setup.params : std::make_shared<CallParams>()) {
    mTo = mDir == Dir::Outgoing ? mRemote : mLocal;
    mOutcome.dir = mDir;
    mCurrentParams = mParams->clone();
    mCurrentParams->setRecording(false);
    mMicMuted = !mParams->micEnabled();
    std::random_device random;
    mSdpSession = (static_cast<std::uint64_t>(random()) << 16) ^ random();
    mSdpVersion = mSdpSession & 0xffff;
    mOffered = mManager.localCodecs();
}

CallImpl::~CallImpl() {
    stopMedia();
    sip::Stack::destroyHandle(mHandle);
}

std::shared_ptr<Core> CallImpl::getCore() const {
    return mManager.host().coreHandle();
}

void CallImpl::setState(State state, const std::string &message) {
    mState = state;
    log(LogLevel::Message, Domain,
        "call " + mCallId + " state " + std::to_string(static_cast<int>(state)) + " " + message);
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onStateChanged(self, state, message); });
    mManager.stateChanged(self, state, message);
    tellReferrer(state);
}

void CallImpl::notifyReferrer(const std::shared_ptr<CallImpl> &referrer) {
    mReferrer = referrer;
    tellReferrer(mState);
}

// The call that sent us a REFER hears how the call it asked for goes (RFC 3515 NOTIFY with a sipfrag).
void CallImpl::tellReferrer(State state) {
    auto referrer = mReferrer.lock();
    if (!referrer || !referrer->mHandle || referrer->mEnded)
        return;
    std::string fragment;
    bool final = false;
    switch (state) {
    case State::OutgoingProgress:
        fragment = "SIP/2.0 100 Trying";
        break;
    case State::OutgoingRinging:
    case State::OutgoingEarlyMedia:
        fragment = "SIP/2.0 180 Ringing";
        break;
    case State::Connected:
        fragment = "SIP/2.0 200 OK";
        final = true;
        break;
    case State::Error:
    case State::End: {
        const auto [status, phrase] = refusalFor(mReason == Reason::None ? Reason::Unknown : mReason);
        fragment = "SIP/2.0 " + std::to_string(status) + " " + phrase;
        final = true;
        break;
    }
    default:
        return;
    }
    if (fragment == mLastFragment)
        return;
    mLastFragment = fragment;
    fragment += "\r\n";
    nua_notify(referrer->mHandle, SIPTAG_EVENT_STR("refer"),
               NUTAG_SUBSTATE(final ? nua_substate_terminated : nua_substate_active),
               SIPTAG_CONTENT_TYPE_STR("message/sipfrag;version=2.0"), SIPTAG_PAYLOAD_STR(fragment.c_str()), TAG_END());
    if (final)
        mReferrer.reset();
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

void CallImpl::createLog(const std::string &callId) {
    mCallId = callId;
    storage::NewCallLog data;
    data.dir = mDir;
    data.from = mDir == Dir::Outgoing ? mLocal : mRemote;
    data.to = mDir == Dir::Outgoing ? mRemote : mLocal;
    data.callId = callId;
    mLog = mManager.logs().create(data);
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
    return mStats ? mStats->getQuality() : 0.0f;
}

float CallImpl::getRecordVolume() const {
    return mStream && mStream->isRunning() ? mStream->recordLevelDb() : -120.0f;
}

void CallImpl::coreDeviceChanged(bool capture, const std::shared_ptr<AudioDevice> &device) {
    if ((capture ? mInputDevice : mOutputDevice) || !mStream || !mStream->isRunning())
        return;
    if (!applyMedia())
        log(LogLevel::Warning, Domain, "the stream could not move to " + (device ? device->getId() : "no device"));
    auto self = shared_from_this();
    mListeners.notify([&](CallListener &listener) { listener.onAudioDeviceChanged(self, device); });
}

std::shared_ptr<const CallStats> CallImpl::getStats(StreamType type) const {
    return type == StreamType::Audio ? mStats : nullptr;
}

MediaDirection CallImpl::wantedDirection() const {
    if (!mPausedByUs)
        return MediaDirection::SendRecv;
    return mPausedByPeer ? MediaDirection::Inactive : MediaDirection::SendOnly;
}

std::string CallImpl::localSdp(MediaDirection direction, const std::optional<AudioAgreement> &answer) {
    SdpSession session;
    session.originAddress = mMediaAddress;
    session.sessionId = mSdpSession;
    session.version = ++mSdpVersion;
    SdpAudio audio;
    audio.port = mStream ? mStream->localRtpPort() : 0;
    // A stream the offer disabled is disabled in the answer too.
    if (answer && mRemoteSdp && mRemoteSdp->audio && mRemoteSdp->audio->port == 0)
        audio.port = 0;
    audio.direction = direction;
    audio.recording =
        mCurrentParams->isRecording() && mManager.host().callConfig().getBool("app", "record_aware", false);
    if (answer) {
        audio.codecs.push_back(answer->codec);
        if (answer->telephoneEvent >= 0)
            audio.codecs.push_back({answer->telephoneEvent, "telephone-event", answer->telephoneEventRate, 1, "0-15"});
        if (mAnswerCrypto) {
            audio.profile = "RTP/SAVP";
            audio.cryptos.push_back(*mAnswerCrypto);
        }
    } else {
        audio.codecs = mOffered;
        // A call once encrypted stays so in its re-offers, whatever was asked.
        mOfferedSecure =
            mParams->getMediaEncryption() == MediaEncryption::SRTP || mSrtp.has_value() || encryptionMandatory();
        if (mOfferedSecure) {
            if (mLocalCryptos.empty())
                mLocalCryptos = makeCryptoOffer();
            audio.profile = "RTP/SAVP";
            audio.cryptos = mLocalCryptos;
        }
    }
    session.audio = audio;
    return formatSdp(session);
}

bool CallImpl::takeRemoteSdp(const sip_t *sip) {
    mSdpFault.clear();
    if (!carriesSdp(sip))
        return false;
    auto parsed = parseSdp(bodyOf(sip));
    mSdpFault = parsed ? checkAudio(*parsed) : "not a session description";
    if (!mSdpFault.empty()) {
        // An incoming call has no Call-ID of its own yet: the message's is the same.
        const std::string callId = sip->sip_call_id && sip->sip_call_id->i_id ? sip->sip_call_id->i_id : mCallId;
        log(LogLevel::Warning, Domain, "call " + callId + ": peer's session description refused, " + mSdpFault);
        return false;
    }
    mRemoteSdp = std::move(parsed);
    auto remote = std::make_shared<CallParams>();
    remote->setAudioDirection(mRemoteSdp->audio->direction);
    remote->setRecording(mRemoteSdp->audio->recording);
    remote->setMediaEncryption(mRemoteSdp->audio->secure() && !mRemoteSdp->audio->cryptos.empty()
                                   ? MediaEncryption::SRTP
                                   : MediaEncryption::None);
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
    mErrorMessage = "Unusable session description: " + mSdpFault;
    if (cancel)
        nua_cancel(mHandle, TAG_END());
    else
        nua_bye(mHandle, TAG_END());
}

bool CallImpl::encryptionMandatory() const {
    // The core's setting, whatever the call asked: plain media is neither sent nor accepted while it is on.
    return mManager.host().callConfig().getBool("sip", "media_encryption_mandatory", false);
}

bool CallImpl::takeOfferSecurity() {
    const auto &audio = *mRemoteSdp->audio;
    mAnswerCrypto.reset();
    if (audio.secure()) {
        auto answer = answerCryptoOffer(audio.cryptos);
        if (!answer)
            return false;
        mAnswerCrypto = answer->line;
        mSrtp = std::move(answer->agreement);
        return true;
    }
    if (audio.profile != "RTP/AVP" || encryptionMandatory())
        return false;
    mSrtp.reset();
    return true;
}

bool CallImpl::takeAnswerSecurity() {
    const auto &audio = *mRemoteSdp->audio;
    if (!mOfferedSecure) {
        mSrtp.reset();
        return true;
    }
    if (audio.secure()) {
        mSrtp = readCryptoAnswer(audio.cryptos, mLocalCryptos);
        return mSrtp.has_value();
    }
    // A plain answer to our encrypted offer: taken only when encryption was a wish.
    mSrtp.reset();
    return !encryptionMandatory();
}

void CallImpl::stopMedia() {
    if (mStream)
        mStream->stop();
}

bool CallImpl::applyMedia() {
    if (!mStream || !mRemoteSdp || !mRemoteSdp->audio || mRemoteSdp->audio->port == 0 || !mAgreement)
        return false;
    const auto &remote = *mRemoteSdp->audio;
    if (!mStream->setRemote(remote.address, remote.port, remote.rtcpPort))
        return false;
    media::AudioStreamParams params;
    params.sendPayload = {mAgreement->codec.number, mAgreement->codec.name, mAgreement->codec.clockRate,
                          mAgreement->codec.channels};
    for (const auto &other : mAgreement->alsoReceived)
        params.receivePayloads.push_back({other.number, other.name, other.clockRate, other.channels});
    params.telephoneEventNumber = mAgreement->telephoneEvent;
    params.telephoneEventRate = mAgreement->telephoneEventRate;
    params.direction = mDirection;
    params.echoCancellation = mManager.host().callConfig().getBool("sound", "echo_cancellation", true);
    params.echoDelayMs = mManager.host().callConfig().getInt("sound", "ec_delay_ms", 0);
    if (mSrtp) {
        params.protection = media::SrtpSession::create(mSrtp->suite, mSrtp->sendKey, mSrtp->receiveKey);
        if (!params.protection)
            return false;
    }
    auto &cards = mManager.soundCards();
    params.captureCard = mInputDevice ? cards.find(mInputDevice->getId()) : nullptr;
    params.playbackCard = mOutputDevice ? cards.find(mOutputDevice->getId()) : nullptr;
    if (!params.captureCard)
        params.captureCard = mManager.captureCard();
    if (!params.playbackCard)
        params.playbackCard = mManager.playbackCard();
    params.captureCard = std::make_shared<GainCard>(params.captureCard, mMicGain, mSpeakerGain);
    params.playbackCard = std::make_shared<GainCard>(params.playbackCard, mMicGain, mSpeakerGain);
    // A restart (device move, re-INVITE, resume) goes on writing the recording already open.
    if (!mStream->start(params))
        return false;
    mStream->setMicrophoneMuted(mMicMuted);
    mStream->setSpeakerMuted(mSpeakerMuted);
    mCurrentParams->setAudioDirection(mDirection);
    mCurrentParams->setMediaEncryption(mSrtp ? MediaEncryption::SRTP : MediaEncryption::None);
    mCurrentParams->setUsedAudioPayloadType(
        std::make_shared<PayloadType>(mAgreement->codec.name, mAgreement->codec.clockRate, mAgreement->codec.channels,
                                      mAgreement->codec.number, mAgreement->codec.fmtp));
    return true;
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
    mMediaAddress = stack->localAddressFor(nextHop);
    if (auto *check = stack->tlsPeerCheck())
        mTlsExpectation = check->expect(nextHop);
    const bool bound = openStream();
    std::string user = mLocal ? mLocal->getUsername() : std::string();
    mContact = "<" + sip::contactUri(*stack, user, stack->localAddressFor(nextHop), transport) + ">";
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
    const std::string from = mLocal->asString();
    const std::string to = mRemote->asString();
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

void CallImpl::onInviteAnswer(int status, const std::string &phrase, const sip_t *sip) {
    if (status <= 100 || mEnded)
        return;
    if (status < 200) {
        mOutcome.peerReached = true;
        if (takeRemoteSdp(sip) && takeAnswerSecurity()) {
            mAgreement = readAnswer(*mRemoteSdp->audio, mOffered);
            mDirection = MediaDirection::RecvOnly;
            applyMedia();
            if (mState != State::OutgoingEarlyMedia)
                setState(State::OutgoingEarlyMedia, "Early media");
        } else if (!mSdpFault.empty() && !mOutcome.endedLocally) {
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
        bool secured = true;
        if (takeRemoteSdp(sip)) {
            mAgreement = readAnswer(*mRemoteSdp->audio, mOffered);
            secured = takeAnswerSecurity();
            if (mRemoteSdp->audio->port == 0)
                mSdpFault = "audio stream refused";
        }
        if (!mSdpFault.empty()) {
            // An earlier provisional answer's description is no excuse for this one.
            mConnectedAt = Clock::now();
            mOutcome.answered = true;
            setState(State::Connected, "Connected");
            endOnUnusableAnswer(false);
            return;
        }
        if (mRemoteSdp && mRemoteSdp->audio)
            mDirection = intersect(wantedDirection(), reverse(mRemoteSdp->audio->direction));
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

// The call's audio stream on mMediaAddress; its statistics and received keys come back to this call while it lives.
bool CallImpl::openStream() {
    mStream = std::make_unique<media::AudioStream>(mManager.eventSink());
    std::weak_ptr<CallImpl> weak = weak_from_this();
    mStream->setListener({.onStatsUpdated =
                              [weak](const CallStats &stats) {
                                  if (auto self = weak.lock()) {
                                      self->mStats = std::make_shared<CallStats>(stats);
                                      self->mManager.statsUpdated(self, self->mStats);
                                  }
                              },
                          .onDtmfReceived =
                              [weak](char digit) {
                                  if (auto self = weak.lock())
                                      self->mManager.dtmfReceived(self, digit);
                              }});
    return mStream->bind(mMediaAddress);
}

void CallImpl::receive(nua_handle_t *handle, const sip_t *sip) {
    mHandle = handle;
    auto *stack = mManager.host().sipStack();
    const std::string callId = sip && sip->sip_call_id && sip->sip_call_id->i_id ? sip->sip_call_id->i_id : "";
    mRemoteOffered = takeRemoteSdp(sip);
    // A body that claims to be SDP but is not one is no offer we can answer, nor a call without an offer.
    const bool unreadableOffer = carriesSdp(sip) && !mRemoteOffered;
    std::string peerHost = mRemoteSdp && mRemoteSdp->audio ? mRemoteSdp->audio->address : "127.0.0.1";
    mMediaAddress = stack->localAddressFor(peerHost);
    const bool bound = openStream();
    std::string user = mLocal ? mLocal->getUsername() : std::string();
    mContact = "<" + sip::contactUri(*stack, user, mMediaAddress, sip::arrivalTransport(sip)) + ">";
    createLog(callId);
    if (mRemoteOffered)
        mAgreement = chooseFromOffer(*mRemoteSdp->audio, mOffered);
    const bool acceptable = bound && !unreadableOffer &&
                            (!mRemoteOffered || (mAgreement && mRemoteSdp->audio->port != 0 && takeOfferSecurity()));
    setState(State::IncomingReceived, "Incoming call");
    if (!acceptable) {
        // Nothing in the offer we can take: 488, and the log says the call was not for us to answer.
        mReason = Reason::NotAcceptable;
        mOutcome.reason = Reason::NotAcceptable;
        mError = true;
        nua_respond(mHandle, 488, "Not Acceptable Here", TAG_END());
        return;
    }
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
        mMicMuted = !mParams->micEnabled();
    }
    mRingUntil.reset();
    std::string sdp;
    if (mRemoteOffered) {
        mDirection = intersect(reverse(mRemoteSdp->audio->direction), wantedDirection());
        sdp = localSdp(mDirection, mAgreement);
    } else {
        sdp = localSdp(wantedDirection());
    }
    nua_respond(mHandle, SIP_200_OK, SIPTAG_CONTACT_STR(mContact.c_str()), SIPTAG_CONTENT_TYPE_STR("application/sdp"),
                SIPTAG_PAYLOAD_STR(sdp.c_str()), TAG_END());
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
    const auto [status, phrase] = refusalFor(mReason);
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
            if (auto agreement = readAnswer(*mRemoteSdp->audio, mOffered))
                mAgreement = agreement;
            if (!takeAnswerSecurity()) {
                mReason = Reason::NotAcceptable;
                mError = true;
                mOutcome.endedLocally = true;
                nua_bye(mHandle, TAG_END());
                return;
            }
            mDirection = intersect(wantedDirection(), reverse(mRemoteSdp->audio->direction));
            // A peer that disables the stream in its answer leaves us no audio.
            if (mRemoteSdp->audio->port == 0) {
                mSdpFault = "audio stream refused";
                endOnUnusableAnswer(false);
                return;
            }
            applyMedia();
        } else if (!mSdpFault.empty()) {
            endOnUnusableAnswer(false);
            return;
        }
        switch (pending) {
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
        return;
    }
    log(LogLevel::Warning, Domain, "re-INVITE of " + mCallId + " refused: " + std::to_string(status) + " " + phrase);
    if (status == 481 || status == 408) {
        mOutcome.endedLocally = true;
        nua_bye(mHandle, TAG_END());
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
    if (!hasOffer && !mSdpFault.empty()) {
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
    auto agreement = chooseFromOffer(*mRemoteSdp->audio, mOffered);
    if (!agreement || !takeOfferSecurity()) {
        nua_respond(mHandle, SIP_488_NOT_ACCEPTABLE, TAG_END());
        return;
    }
    mAgreement = agreement;
    const MediaDirection offered = mRemoteSdp->audio->direction;
    // Port 0 disables the stream: nothing is sent until an offer enables it again.
    const bool disabled = mRemoteSdp->audio->port == 0;
    const bool peerHolds = offered == MediaDirection::SendOnly || offered == MediaDirection::Inactive ||
                           mRemoteSdp->audio->address == "0.0.0.0" || disabled;
    mDirection = intersect(reverse(offered), wantedDirection());
    const std::string sdp = localSdp(mDirection, mAgreement);
    nua_respond(mHandle, SIP_200_OK, SIPTAG_CONTACT_STR(mContact.c_str()), SIPTAG_CONTENT_TYPE_STR("application/sdp"),
                SIPTAG_PAYLOAD_STR(sdp.c_str()), TAG_END());
    if (disabled)
        stopMedia();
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
    return mStream ? mStream->sendDtmf(digit) : -1;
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
    mTransferState = State::OutgoingInit;
    nua_refer(mHandle, SIPTAG_REFER_TO_STR(("<" + uri + ">").c_str()), TAG_END());
    mManager.transferStateChanged(shared_from_this(), mTransferState);
    return 0;
}

int CallImpl::transferToAnother(std::shared_ptr<Call> dest) {
    auto other = std::dynamic_pointer_cast<CallImpl>(dest);
    if (!other || other.get() == this || mEnded || !mHandle || !answered() || !other->answered() || other->mEnded ||
        !other->mHandle)
        return -1;
    // Replaces names the other dialog as its receiver sees it: its own tag is the to-tag.
    const std::string replaces = other->mCallId + ";to-tag=" + other->mRemoteTag + ";from-tag=" + other->mLocalTag;
    const std::string referTo =
        "<" + other->mRemote->asStringUriOnly() + "?Replaces=" + text::percentEncode(replaces) + ">";
    mTransferState = State::OutgoingInit;
    mTransferred = other;
    nua_refer(mHandle, SIPTAG_REFER_TO_STR(referTo.c_str()), TAG_END());
    mManager.transferStateChanged(shared_from_this(), mTransferState);
    return 0;
}

void CallImpl::onNotify(const sip_t *sip) {
    if (!sip || !sip->sip_event || !su_casematch(sip->sip_event->o_type, "refer"))
        return;
    const int status = sipfragStatus(bodyOf(sip));
    if (status == 0)
        return;
    State state = mTransferState;
    if (status < 180)
        state = State::OutgoingProgress;
    else if (status < 200)
        state = State::OutgoingRinging;
    else if (status < 300)
        state = State::Connected;
    else
        state = State::Error;
    if (state == mTransferState)
        return;
    mTransferState = state;
    mManager.transferStateChanged(shared_from_this(), state);
    if (state == State::Connected) {
        // The transfer took: our part in the call is over.
        mReason = Reason::Transferred;
        mOutcome.endedLocally = true;
        nua_bye(mHandle, TAG_END());
        if (auto other = mTransferred.lock())
            other->terminate();
    }
}

void CallImpl::onRefer(const sip_t *sip) {
    if (!sip || !sip->sip_refer_to)
        return;
    url_t target = *sip->sip_refer_to->r_url;
    std::string replaces;
    if (target.url_headers) {
        const std::string headers = text::percentDecode(target.url_headers);
        const auto at = headers.find("Replaces=");
        if (at != std::string::npos)
            replaces = headers.substr(at + 9, headers.find('&', at) - (at + 9));
        target.url_headers = nullptr;
    }
    char *text = url_as_string(nullptr, &target);
    auto address = address::AddressImpl::parse(text ? text : "");
    su_free(nullptr, text);
    if (!address)
        return;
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
    mEnded = true;
    mRingUntil.reset();
    stopMedia();
    sip::Stack::destroyHandle(mHandle);
    mHandle = nullptr;
    if (mOutcome.reason == Reason::None)
        mOutcome.reason = mReason;
    const int duration =
        mConnectedAt
            ? static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - *mConnectedAt).count())
            : 0;
    if (mLog) {
        mManager.logs().finish(mLog, mOutcome, duration, mStats ? mStats->getQuality() : 0.0f);
        mManager.logUpdated(mLog);
    }
    setState(mError ? State::Error : State::End, message);
    release();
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

void CallImpl::setMicrophoneMuted(bool muted) {
    mMicMuted = muted;
    if (mStream)
        mStream->setMicrophoneMuted(muted);
}

void CallImpl::setSpeakerMuted(bool muted) {
    mSpeakerMuted = muted;
    if (mStream)
        mStream->setSpeakerMuted(muted);
}

void CallImpl::startRecording() {
    const std::string path = mParams->getRecordFile();
    if (path.empty() || !mStream || !mStream->isRunning())
        return;
    if (mStream->startRecording(path))
        mCurrentParams->setRecording(true);
}

void CallImpl::stopRecording() {
    if (mStream)
        mStream->stopRecording();
    mCurrentParams->setRecording(false);
}

void CallImpl::onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *, const sip_t *sip,
                          tagi_t tags[]) {
    auto keep = shared_from_this();
    const std::string text = phrase ? phrase : "";
    log(LogLevel::Debug, Domain, std::string(nua_event_name(event)) + " " + std::to_string(status) + " " + text);
    // Dialog tags, for a Replaces naming this dialog.
    if (sip && sip->sip_from && sip->sip_to && (event == nua_r_invite || event == nua_i_invite) && status < 300) {
        const char *fromTag = sip->sip_from->a_tag;
        const char *toTag = sip->sip_to->a_tag;
        const bool ours = mDir == Dir::Outgoing;
        if (fromTag)
            (ours ? mLocalTag : mRemoteTag) = fromTag;
        if (toTag)
            (ours ? mRemoteTag : mLocalTag) = toTag;
    }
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
            if (!mSdpFault.empty())
                endOnUnusableAnswer(false);
        } else if (!mRemoteOffered) {
            mAgreement = readAnswer(*mRemoteSdp->audio, mOffered);
            if (!takeAnswerSecurity()) {
                mReason = Reason::NotAcceptable;
                mError = true;
                mOutcome.endedLocally = true;
                nua_bye(mHandle, TAG_END());
                break;
            }
            mDirection = intersect(wantedDirection(), reverse(mRemoteSdp->audio->direction));
            mRemoteOffered = true;
            if (applyMedia() && mState == State::Connected)
                setState(State::StreamsRunning, "Streams running");
        }
        mListeners.notify([&](CallListener &listener) { listener.onAckProcessing(keep, nullptr, true); });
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
        if (status >= 300 && mTransferState != State::Idle) {
            mTransferState = State::Error;
            mManager.transferStateChanged(keep, mTransferState);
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
