#include "sip/registration.hh"

#include <algorithm>
#include <utility>

#include <sofia-sip/msg_addr.h>
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/su_string.h>

#include "address/address_impl.hh"
#include "logging/log.hh"
#include "sip/challenge_answer.hh"
#include "sip/contact.hh"
#include "sip/digest.hh"
#include "text/numbers.hh"

namespace parlovox::sip {

namespace {

std::string paramValue(const msg_param_t *params, const char *name) {
    const char *value = msg_params_find(params, name);
    if (!value)
        return {};
    std::string text = value;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

// Of the bindings a 2xx lists (every device of the user), ours: the one with our instance, else the first.
const sip_contact_t *ownContactOf(const sip_t *sip, const std::string &instance) {
    if (!sip)
        return nullptr;
    const std::string wanted = "\"<urn:uuid:" + instance + ">\"";
    for (const sip_contact_t *contact = sip->sip_contact; contact && !instance.empty(); contact = contact->m_next)
        if (const char *value = msg_params_find(contact->m_params, "+sip.instance="); value && wanted == value)
            return contact;
    return sip->sip_contact;
}

// The connection the answer now being handled came over, on a stream transport.
std::optional<StreamConnection> connectionOfAnswer(nua_t *nua) {
    nua_saved_event_t saved[1];
    if (!nua || nua_save_event(nua, saved) != 1)
        return std::nullopt;
    std::optional<StreamConnection> connection;
    const nua_event_data_t *data = nua_event_data(saved);
    if (const su_addrinfo_t *from = data && data->e_msg ? msg_addrinfo(data->e_msg) : nullptr)
        connection = StreamConnection::to(from->ai_addr, static_cast<socklen_t>(from->ai_addrlen));
    nua_destroy_event(saved);
    return connection;
}

} // namespace

std::string Registration::contact() const {
    if (!mHopHost)
        return {};
    // The next hop decides the transport, so the registrar reaches us back over the same kind.
    std::string text =
        "<" + contactUri(mStack, mTarget.username, mStack.localAddressFor(*mHopHost), mHopTransport) + ">";
    if (!mTarget.contactParameters.empty())
        text += (mTarget.contactParameters.front() == ';' ? "" : ";") + mTarget.contactParameters;
    if (!mTarget.instance.empty())
        text += ";+sip.instance=\"<urn:uuid:" + mTarget.instance + ">\"";
    return text;
}

Registration::Registration(Stack &stack, RegistrationObserver &observer) : mStack(stack), mObserver(&observer) {
    if (auto *check = mStack.tlsPeerCheck())
        check->addListener(this);
}

Registration::~Registration() {
    if (auto *check = mStack.tlsPeerCheck())
        check->removeListener(this);
    unbindContact();
    Stack::destroyHandle(mHandle);
}

void Registration::bindContact() {
    unbindContact();
    mBoundContact = contact();
    mStack.registeredContacts().bind(mTarget.identity, mBoundContact);
}

void Registration::unbindContact() {
    if (mBoundContact.empty())
        return;
    mStack.registeredContacts().unbind(mTarget.identity, mBoundContact);
    mBoundContact.clear();
}

void Registration::onTlsRefused(const std::string &host, const std::string &reason) {
    const std::string hopUri = mTarget.route.empty() ? mTarget.registrar : mTarget.route;
    const auto hop = address::AddressImpl::parse(hopUri);
    if (!mAwaitingAnswer || mUnregistering || !hop || hopTransport(hopUri) != TransportType::Tls ||
        !su_casematch(hop->getDomain().c_str(), host.c_str()))
        return;
    mAwaitingAnswer = false;
    // The request waits in its handle for a connection that will not come: drop it.
    renewHandle();
    mObserver->onRegisterAnswer(503, "TLS handshake refused: " + reason, false, 0);
}

void Registration::registerTo(const RegistrationTarget &target) {
    // The registrar binds the address: a new display name goes on with the same dialogue.
    const auto uriOf = [](const std::string &identity) {
        const auto address = address::AddressImpl::parse(identity);
        return address ? address->asStringUriOnly() : identity;
    };
    const bool sameTarget = mHandle && uriOf(target.identity) == uriOf(mTarget.identity) &&
                            target.registrar == mTarget.registrar && target.route == mTarget.route;
    if (sameTarget && mAwaitingAnswer && !mUnregistering) {
        // No new REGISTER before the last one's final answer (RFC 3261 10.2): the answer serves a request for the
        // same, and a changed one follows it.
        mHeldTarget = target == mTarget ? std::nullopt : std::optional(target);
        return;
    }
    mHeldTarget.reset();
    if (!sameTarget) {
        // A new identity or server is a new dialogue; the caller takes the old binding down.
        unbindContact();
        Stack::destroyHandle(mHandle);
        mHandle = nullptr;
        mRegistered = false;
        mBound = false;
        mChallenge.reset();
        mCredentials.reset();
        mCallId.clear();
        mCseq = 0;
        mBearerChallenged = false;
        mBearerToken.reset();
    }
    mTarget = target;
    mUnregistering = false;
    const std::string hopUri = mTarget.route.empty() ? mTarget.registrar : mTarget.route;
    const auto hop = address::AddressImpl::parse(hopUri);
    mHopHost = hop ? std::optional(hop->getDomain()) : std::nullopt;
    mHopTransport = hopTransport(hopUri);
    // The registrar's certificate must name the host we send to.
    if (auto *check = mStack.tlsPeerCheck())
        mTlsExpectation = check->expect(mHopHost.value_or(std::string()));
    send();
}

void Registration::send() {
    mAwaitingAnswer = true;
    mConnection.reset();
    const std::string expires = std::to_string(mTarget.expires);
    const std::string route = mTarget.route.empty() ? std::string() : routeHeader(mTarget.route);
    // sofia-sip's own authenticator knows MD5 with clear passwords only: the answer is ours.
    std::string authorization;
    mLastRequestAuthorized = false;
    if (mChallenge && mCredentials && mChallenge->algorithm == mCredentials->algorithm &&
        mChallenge->realm == mCredentials->realm) {
        DigestRequest request;
        request.method = "REGISTER";
        request.uri = mTarget.registrar;
        request.username = mCredentials->username;
        request.ha1 = mCredentials->ha1;
        request.nonceCount = ++mNonceCount;
        request.cnonce = makeCnonce();
        authorization = digestCredentials(*mChallenge, request);
        mLastRequestAuthorized = true;
    } else if (mBearerChallenged && mBearerToken) {
        authorization = "Bearer " + *mBearerToken;
        mLastRequestAuthorized = true;
    }
    const bool proxy = mProxyChallenge;
    const std::string ownContact = contact();
    // A handle made afresh would start its CSeq over, below what the registrar saw last.
    const std::string cseq = mCseq ? std::to_string(mCseq + 1) + " REGISTER" : std::string();
    log(LogLevel::Debug, "sip",
        std::string(mUnregistering ? "un-REGISTER" : "REGISTER") + " to " + mTarget.registrar +
            (authorization.empty() ? "" : " with credentials"));
    // Each request on a handle of its own, sent as a plain request: the stack's own registration would refresh the
    // binding by itself, early in its time, and take it down when its handle goes. The Call-ID and CSeq carry the
    // dialogue on (RFC 3261 10.2.4).
    Stack::destroyHandle(mHandle);
    mHandle = mStack.createHandle(this, mCallId);
    nua_method(mHandle, NUTAG_METHOD("REGISTER"), NUTAG_URL(URL_STRING_MAKE(mTarget.registrar.c_str())),
               SIPTAG_FROM_STR(mTarget.identity.c_str()), SIPTAG_TO_STR(mTarget.identity.c_str()),
               SIPTAG_EXPIRES_STR(mUnregistering ? "0" : expires.c_str()),
               TAG_IF(!route.empty(), NUTAG_INITIAL_ROUTE_STR(route.c_str())),
               TAG_IF(!ownContact.empty(), SIPTAG_CONTACT_STR(ownContact.c_str())),
               TAG_IF(!mUnregistering && !mTarget.instance.empty(), SIPTAG_SUPPORTED_STR("gruu")),
               TAG_IF(!cseq.empty(), SIPTAG_CSEQ_STR(cseq.c_str())),
               TAG_IF(!authorization.empty() && !proxy, SIPTAG_AUTHORIZATION_STR(authorization.c_str())),
               TAG_IF(!authorization.empty() && proxy, SIPTAG_PROXY_AUTHORIZATION_STR(authorization.c_str())),
               TAG_END());
}

bool Registration::takeChallenge(const sip_t *sip, bool proxy) {
    if (!sip)
        return false;
    bool bearer = false;
    for (const msg_auth_t *auth = proxy ? sip->sip_proxy_authenticate : sip->sip_www_authenticate; auth;
         auth = auth->au_next)
        bearer = bearer || su_casematch(auth->au_scheme, "Bearer");
    const auto offered = digestChallengesOf(sip, proxy);
    // The challenge the credentials given answer; else the strongest, for the credentials still to come.
    auto given = [this](const std::string &realm, const std::string &algorithm) -> std::optional<DigestCredentials> {
        if (mCredentials && mCredentials->realm == realm && mCredentials->algorithm == algorithm)
            return mCredentials;
        return std::nullopt;
    };
    auto anything = [](const std::string &, const std::string &) { return std::optional(DigestCredentials{}); };
    auto choice = chooseDigest(offered, given);
    if (!choice)
        choice = chooseDigest(offered, anything);
    const auto chosen = choice ? std::optional(choice->challenge) : std::nullopt;
    const bool refused = mLastRequestAuthorized && !(chosen && chosen->stale);
    mChallenge = chosen;
    mProxyChallenge = proxy;
    mNonceCount = 0;
    if (refused) {
        mCredentials.reset();
        mBearerToken.reset();
    }
    if (!chosen && bearer) {
        mBearerChallenged = true;
        if (!mBearerToken)
            return false;
        send();
        return true;
    }
    if (!chosen || !mCredentials || chosen->algorithm != mCredentials->algorithm ||
        chosen->realm != mCredentials->realm)
        return false;
    send();
    return true;
}

bool Registration::answerUnregisterChallenge(const sip_t *sip, bool proxy) {
    if (mUnregisterChallenged || (!mCredentials && !mBearerToken))
        return false;
    mUnregisterChallenged = true;
    mLastRequestAuthorized = false;
    return takeChallenge(sip, proxy);
}

bool Registration::unregister() {
    mHeldTarget.reset();
    if (!mHandle || !mBound)
        return false;
    mUnregistering = true;
    mUnregisterChallenged = false;
    send();
    return true;
}

void Registration::reset() {
    mHeldTarget.reset();
    unbindContact();
    Stack::destroyHandle(mHandle);
    mHandle = nullptr;
    mRegistered = false;
    mBound = false;
    mUnregistering = false;
    mContact.clear();
    mConnection.reset();
}

void Registration::authenticate(const DigestCredentials &credentials) {
    if (!mHandle)
        return;
    mCredentials = credentials;
    send();
}

void Registration::authenticateBearer(const std::string &token) {
    if (!mHandle)
        return;
    mBearerToken = token;
    mBearerChallenged = true;
    send();
}

void Registration::renewHandle() {
    Stack::destroyHandle(mHandle);
    // Same Call-ID: to the registrar this is the same registration going on.
    mHandle = mStack.createHandle(this, mCallId);
    mRegistered = false;
}

void Registration::sendHeld() {
    if (auto held = std::exchange(mHeldTarget, std::nullopt))
        registerTo(*held);
}

std::vector<Challenge> Registration::challengesOf(const sip_t *sip, bool proxy) {
    std::vector<Challenge> challenges;
    if (!sip)
        return challenges;
    const msg_auth_t *auth = proxy ? sip->sip_proxy_authenticate : sip->sip_www_authenticate;
    for (; auth; auth = auth->au_next) {
        Challenge challenge;
        challenge.proxy = proxy;
        challenge.realm = paramValue(auth->au_params, "realm");
        if (su_casematch(auth->au_scheme, "Digest")) {
            challenge.algorithm = canonicalAlgorithm(paramValue(auth->au_params, "algorithm"));
            if (challenge.algorithm.empty())
                continue;
        } else if (su_casematch(auth->au_scheme, "Bearer")) {
            challenge.bearer = true;
            challenge.authorizationServer = paramValue(auth->au_params, "authz_server");
        } else {
            continue;
        }
        challenges.push_back(challenge);
    }
    return challenges;
}

void Registration::onNuaEvent(nua_event_t event, int status, const char *phrase, nua_handle_t *, const sip_t *sip,
                              tagi_t[]) {
    if (event != nua_r_method)
        return;
    const std::string reason = phrase ? phrase : "";
    log(LogLevel::Debug, "sip",
        std::string(mUnregistering ? "un-REGISTER " : "REGISTER ") + std::to_string(status) + " " + reason);
    if (sip && sip->sip_call_id && sip->sip_call_id->i_id)
        mCallId = sip->sip_call_id->i_id;
    if (sip && sip->sip_cseq)
        mCseq = std::max(mCseq, sip->sip_cseq->cs_seq);
    if (status < 200)
        return;
    mAwaitingAnswer = false;
    // The answer is to the request last sent: each goes on a handle of its own.
    if (mUnregistering) {
        // A nonce that expired meanwhile is answered as for any REGISTER, or the binding would stay behind.
        if ((status == 401 || status == 407) && answerUnregisterChallenge(sip, status == 407))
            return;
        mRegistered = false;
        mBound = false;
        mUnregistering = false;
        mContact.clear();
        unbindContact();
        mObserver->onUnregisterAnswer(status, reason);
        return;
    }
    if (status == 401 || status == 407) {
        mRegistered = false;
        if (!takeChallenge(sip, status == 407))
            mObserver->onChallenge(challengesOf(sip, status == 407));
        return;
    }
    if (status < 300) {
        mRegistered = true;
        mBound = true;
        int granted = mTarget.expires;
        if (const sip_contact_t *own = ownContactOf(sip, mTarget.instance)) {
            if (own->m_expires)
                granted = text::parseNumber<int>(own->m_expires).value_or(granted);
            else if (sip->sip_expires)
                granted = static_cast<int>(sip->sip_expires->ex_delta);
            // The address alone: its header parameters (instance, GRUUs, expiry) are no part of it.
            char *text = url_as_string(nullptr, own->m_url);
            mContact = text ? "<" + std::string(text) + ">" : "";
            su_free(nullptr, text);
        }
        bindContact();
        if (mHopTransport == TransportType::Tcp || mHopTransport == TransportType::Tls)
            mConnection = connectionOfAnswer(mStack.nua());
        sendHeld();
        mObserver->onRegisterAnswer(status, reason, true, granted);
        return;
    }
    mRegistered = false;
    unbindContact();
    sendHeld();
    // Responses sofia-sip makes up for time-outs and transport errors carry no trace of a server.
    const bool fromNetwork =
        status < 900 && sip &&
        (sip->sip_server ||
         (sip->sip_via && (sip->sip_via->v_received || (sip->sip_via->v_rport && *sip->sip_via->v_rport))));
    mObserver->onRegisterAnswer(status, reason, fromNetwork, 0);
}

} // namespace parlovox::sip
