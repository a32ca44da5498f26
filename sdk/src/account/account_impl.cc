/*
 * Keeps one SIP account registered: it turns the parameters into a registration target, sends the
 * request through sip::Registration and turns the answers into states, timers and requests for
 * credentials. stackStarted creates the registration, startRegistration sends, the answers arrive
 * in onRegisterAnswer and onChallenge, and tick acts on the deadlines that nextDue reports.
 * mPendingChallenge marks a challenge still waiting for credentials, mCredentialsGiven an answer
 * the server has not judged yet. What is built on the stack lives between stackStarted and
 * stackStopping, so the latter has to run before the stack goes away.
 */
#include "account/account_impl.hh"

#include <algorithm>
#include <ctime>
#include <random>

#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>

#include "account/auth_store.hh"
#include "account/auth_token_refresh.hh"
#include "address/address_impl.hh"
#include "logging/log.hh"
#include "presence/account_presence.hh"
#include "sip/challenge_answer.hh"
#include "sip/stack.hh"
#include "sip/status_reason.hh"
#include "sip/tls_peer_check.hh"
#include "text/hex.hh"

namespace parlovox {
Account::~Account() = default;
} // namespace parlovox

namespace parlovox::account {

namespace {

constexpr std::string_view Domain = "account";
// A look costs two system calls; a closed connection is then seen within a second.
constexpr std::chrono::seconds ConnectionCheckInterval{1};

bool sameAddress(const std::shared_ptr<const Address> &a, const std::shared_ptr<const Address> &b) {
    // Two missing addresses count as equal, one missing address as a difference.
    if (!a || !b)
        return !a && !b;
    return a->asString() == b->asString();
}

// The registrar binds the address; a new display name leaves the binding as it is.
bool sameUri(const std::shared_ptr<const Address> &a, const std::shared_ptr<const Address> &b) {
    if (!a || !b)
        return !a && !b;
    return a->asStringUriOnly() == b->asStringUriOnly();
}

// The order of the routes is part of the text, so swapping two of them counts as a change. Routes
// a and b give "a,b,", no routes an empty text.
std::string routeText(const AccountParams &params) {
    std::string text;
    for (const auto &route : params.getRoutesAddresses())
        text += route->asString() + ",";
    return text;
}

// Whether the change needs a new REGISTER.
bool registrationChanged(const AccountParams &a, const AccountParams &b) {
    // The identity is compared by URI alone, but the server and the routes by their full text, so
    // a changed display name matters there.
    return !sameUri(a.getIdentityAddress(), b.getIdentityAddress()) ||
           !sameAddress(a.getServerAddress(), b.getServerAddress()) || routeText(a) != routeText(b) ||
           a.outboundProxyEnabled() != b.outboundProxyEnabled() || a.getExpires() != b.getExpires() ||
           a.registerEnabled() != b.registerEnabled() || a.getContactParameters() != b.getContactParameters();
}

// Takes the events of a binding being wound down, which nobody needs to hear about.
class QuietObserver final : public sip::RegistrationObserver {
public:
    void onRegisterAnswer(int, const std::string &, bool, int) override {}
    void onUnregisterAnswer(int, const std::string &) override {}
    void onChallenge(const std::vector<sip::Challenge> &) override {}
};

// One generator per thread: cores of one process may run on threads of their own.
std::string newNatPolicyRef() {
    // Eight hexadecimal digits follow the prefix, 32 random bits in all, as in
    // nat_policy_3fa09c1e.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    std::string ref = "nat_policy_";
    for (int i = 0; i < 8; ++i)
        ref += text::hexDigit(static_cast<unsigned>(generator() % 16), text::HexCase::Lower);
    return ref;
}

} // namespace

// The parameters are cloned, so the account does not share the caller's object. Null gives default
// parameters, which lets the other methods read mParams without a null check.
AccountImpl::AccountImpl(AccountHost *host, std::shared_ptr<const AccountParams> params)
    : mHost(host), mParams(params ? params->clone() : std::make_shared<AccountParams>()) {}

// Defaulted here, where the includes above make the types held by unique_ptr complete.
AccountImpl::~AccountImpl() = default;

// Stores a copy of the parameters, then does the least that makes the server agree: nothing, a
// presence update, an unregistration, a new REGISTER, or a move to another registrar. Returns -1
// for null and 0 otherwise, even if the registration fails later.
int AccountImpl::setParams(std::shared_ptr<const AccountParams> params) {
    if (!params)
        return -1;
    auto copy = params->clone();
    if (auto policy = copy->getNatPolicy(); policy && policy->getRef().empty())
        policy->setRef(newNatPolicyRef());
    // These comparisons need the old parameters, so they come before mParams is replaced.
    const bool reRegister = registrationChanged(*mParams, *copy);
    const bool targetChanged = !sameUri(mParams->getIdentityAddress(), copy->getIdentityAddress()) ||
                               !sameAddress(mParams->getServerAddress(), copy->getServerAddress()) ||
                               routeText(*mParams) != routeText(*copy);
    const bool wasEnabled = mParams->registerEnabled();
    mParams = copy;
    // An account not yet added just keeps the parameters; stackStarted or a later refresh reads
    // them from mParams.
    if (!mAdded || !mHost)
        return 0;
    // Reads the new target from mParams, so it has to follow the assignment, and it precedes any
    // new connection.
    if (targetChanged)
        expectNextHop();
    mHost->persistAccount(*this);
    // When a new REGISTER goes out, onRegisterAnswer updates the presence after its success
    // instead.
    if (!reRegister)
        updatePresence();
    if (!reRegister || !mRegistration)
        return 0;
    if (!copy->registerEnabled()) {
        // A false from unregister means no answer will arrive to report the end, so the state is
        // set here. Otherwise onUnregisterAnswer sets it. The check of mState avoids announcing
        // None twice.
        if (wasEnabled && !unregister() && mState != RegistrationState::None)
            setState(RegistrationState::None, "Registration disabled");
        return 0;
    }
    // A binding at the old target would stay there until it expires if the same registration were
    // simply pointed elsewhere. Without a binding, or with the same target, the existing
    // registration is reused.
    if (mRegistration->bound() && targetChanged) {
        // The old binding is taken down on its own dialogue while the new one starts.
        static QuietObserver quiet;
        // The observer is swapped before unregistering, so that the late answer for the old
        // binding cannot change the state of the new one. It is static and so outlives the
        // registrations that refer to it.
        mRegistration->setObserver(quiet);
        // The list keeps the old registration alive until its unregistration is over; tick then
        // erases it. If nothing had to be sent, the assignment below destroys it.
        if (mRegistration->unregister())
            mFarewells.push_back(std::move(mRegistration));
        mRegistration = std::make_unique<sip::Registration>(*mHost->sipStack(), *observer());
    }
    startRegistration(false);
    return 0;
}

// True while anything is still being withdrawn: old bindings in mFarewells, the published presence
// or the current binding.
bool AccountImpl::unregistering() const {
    for (const auto &farewell : mFarewells)
        if (farewell->unregistering())
            return true;
    if (mPresence && mPresence->leaving())
        return true;
    return mRegistration && mRegistration->unregistering();
}

std::shared_ptr<const AuthInfo> AccountImpl::findAuthInfo() const {
    if (!mHost)
        return nullptr;
    auto &store = mHost->authStore();
    // The lookup with the account's own domain goes first, so a record for that domain wins over
    // what the wider lookup returns.
    if (auto record = store.find(mParams->getRealm(), username(), domain()))
        return record;
    return store.find(mParams->getRealm(), username(), "");
}

std::shared_ptr<Address> AccountImpl::getContactAddress() const {
    // There is no contact to report before the registrar has accepted one, nor while the stack is
    // stopped.
    if (!mRegistration || !mRegistration->registered() || mRegistration->registeredContact().empty())
        return nullptr;
    return address::AddressImpl::parse(mRegistration->registeredContact());
}

std::shared_ptr<Core> AccountImpl::getCore() const {
    return mHost ? mHost->coreHandle() : nullptr;
}

int AccountImpl::getMissedCallsCount() const {
    return mHost ? mHost->missedCallsTo(mParams->getIdentityAddress()) : 0;
}

void AccountImpl::resetMissedCallsCount() {
    if (mHost)
        mHost->acknowledgeMissedCallsTo(mParams->getIdentityAddress());
}

int AccountImpl::getUnreadChatMessageCount() const {
    int unread = 0;
    for (const auto &room : getChatRooms())
        unread += room->getUnreadMessagesCount();
    return unread;
}

std::list<std::shared_ptr<CallLog>> AccountImpl::getCallLogs() const {
    return mHost ? mHost->callLogsOf(mParams->getIdentityAddress()) : std::list<std::shared_ptr<CallLog>>{};
}

void AccountImpl::clearCallLogs() const {
    if (mHost)
        mHost->clearCallLogsOf(mParams->getIdentityAddress());
}

std::list<std::shared_ptr<ChatRoom>> AccountImpl::getChatRooms() const {
    return mHost ? mHost->chatRoomsOf(mParams->getIdentityAddress()) : std::list<std::shared_ptr<ChatRoom>>{};
}

std::list<std::shared_ptr<ChatRoom>> AccountImpl::filterChatRooms(const std::string &filter) const {
    return mHost ? mHost->chatRoomsOf(mParams->getIdentityAddress(), filter) : std::list<std::shared_ptr<ChatRoom>>{};
}

std::list<std::shared_ptr<ConferenceInfo>> AccountImpl::getConferenceInformationList() const {
    return mHost ? mHost->conferenceInfosOf(mParams->getIdentityAddress())
                 : std::list<std::shared_ptr<ConferenceInfo>>{};
}

void AccountImpl::conferenceInformationUpdated(const std::list<std::shared_ptr<ConferenceInfo>> &infos) {
    // shared_from_this requires that a shared_ptr owns the account. The handle also keeps the
    // account alive while its listeners run.
    auto self = shared_from_this();
    mListeners.notify([&](AccountListener &listener) { listener.onConferenceInformationUpdated(self, infos); });
}

void AccountImpl::detachHost() {
    // The stack's objects are dropped while mHost is still set. Afterwards the getters that ask
    // the host return null, 0 or empty lists.
    stackStopping();
    mAdded = false;
    mHost = nullptr;
}

// If an unregistration is under way, onUnregisterAnswer reports the final state; otherwise no
// answer follows and None is announced here. Clearing mAdded makes refreshRegister and the active
// part of setParams do nothing.
void AccountImpl::removed(bool unregistering) {
    mAdded = false;
    if (!unregistering && mState != RegistrationState::None)
        setState(RegistrationState::None, "Account removed");
}

bool AccountImpl::avpfEnabled() const {
    return mParams->getAvpfMode() == 1;
}

std::string AccountImpl::username() const {
    const auto identity = mParams->getIdentityAddress();
    return identity ? identity->getUsername() : std::string();
}

std::string AccountImpl::domain() const {
    return mParams->getDomain();
}

void AccountImpl::refreshRegister() {
    if (!mRegistration || !mAdded || !mParams->registerEnabled())
        return;
    // Refreshing is announced when the account is registered; after a failure, for example, the
    // same call shows Progress.
    startRegistration(mState == RegistrationState::Ok);
}

void AccountImpl::stackStarted() {
    auto *stack = mHost ? mHost->sipStack() : nullptr;
    if (!stack)
        return;
    // Created even when registering is disabled, because setParams can start a registration later
    // only if this object exists.
    mRegistration = std::make_unique<sip::Registration>(*stack, *observer());
    // The expected TLS host has to be known before the REGISTER below opens a connection.
    expectNextHop();
    startPresence();
    if (mAdded && mParams->registerEnabled())
        startRegistration(false);
}

void AccountImpl::stackStopping() {
    // The callback of the token refresh uses mRegistration, so the refresh goes first. The
    // farewells and the registration were built on a reference to the stack and must not outlive
    // it.
    mTokenRefresh.reset();
    mFarewells.clear();
    cancelTimers();
    mPendingChallenge.reset();
    mPresence.reset();
    mRegistration.reset();
    mNextHop = {};
}

// Tells the TLS check which host the next connection should reach. This is the first route if
// there is one, else the registrar: with the route sip:proxy.example.org and the registrar
// sip:example.org, proxy.example.org is expected.
void AccountImpl::expectNextHop() {
    auto *check = mHost && mHost->sipStack() ? mHost->sipStack()->tlsPeerCheck() : nullptr;
    const auto where = target();
    const auto hop =
        where ? address::AddressImpl::parse(where->route.empty() ? where->registrar : where->route) : nullptr;
    // Without a check or a usable address, an empty expectation replaces the one for the former
    // hop.
    mNextHop = check && hop ? check->expect(hop->getDomain()) : sip::TlsExpectation();
}

bool AccountImpl::unregister() {
    // A refresh or retry left armed would register the account again after it was withdrawn. A
    // pending challenge is dropped too, so credentials that arrive late are not sent.
    cancelTimers();
    mPendingChallenge.reset();
    if (mPresence)
        mPresence->leave();
    return mRegistration && mRegistration->unregister();
}

std::optional<sip::RegistrationTarget> AccountImpl::target() const {
    const auto identity = mParams->getIdentityAddress();
    // Without a domain no registrar can be derived, so there is no target and startRegistration
    // does nothing.
    if (!identity || identity->getDomain().empty())
        return std::nullopt;
    sip::RegistrationTarget target;
    target.identity = address::headerText(*identity);
    target.username = identity->getUsername();
    if (const auto server = mParams->getServerAddress()) {
        target.registrar = server->asStringUriOnly();
    } else {
        target.registrar = "sip:" + identity->getDomain();
    }
    const auto routes = mParams->getRoutesAddresses();
    // Just the first route is used as the next hop, although a change in any of them triggers a
    // new REGISTER.
    if (!routes.empty())
        target.route = routes.front()->asStringUriOnly();
    target.expires = mParams->getExpires();
    target.contactParameters = mParams->getContactParameters();
    if (mHost)
        target.instance = mHost->deviceInstanceOf(*this);
    return target;
}

// The flag changes the announced state alone; the request sent is the same. Without a stack or a
// target the call returns silently and leaves the state and timers as they were.
void AccountImpl::startRegistration(bool refreshing) {
    const auto where = target();
    if (!mRegistration || !where)
        return;
    if (mParams->getTransport() == TransportType::Dtls) {
        // SIP over DTLS is not carried; say so rather than falling back to another transport.
        setState(RegistrationState::Progress, "Registration in progress");
        // No retry is asked for, since the same parameters would fail again.
        fail(Reason::IOError, "DTLS transport not supported", false);
        return;
    }
    // This request replaces whatever refresh, retry or connection check was scheduled; a
    // successful answer arms them anew.
    cancelTimers();
    mCredentialsGiven = false;
    // While the user is still being asked, the mark stays, so that the timeout in tick can tell
    // refused credentials from an unanswered request.
    if (!mPendingChallenge)
        mPendingAfterRefusal = false;
    // Announced before sending, so that listeners hear of the attempt before they hear of its
    // result.
    setState(refreshing ? RegistrationState::Refreshing : RegistrationState::Progress,
             refreshing ? "Refreshing registration" : "Registration in progress");
    mRegistration->registerTo(*where);
}

void AccountImpl::tick(Clock::time_point now) {
    // Finished farewells are destroyed here, outside their own callbacks.
    std::erase_if(mFarewells, [](const auto &farewell) { return !farewell->unregistering(); });
    // Covers both a user who does not answer and a token refresh that takes too long, as both
    // leave the challenge pending.
    if (mPendingChallenge && now >= mAuthenticationDeadline) {
        mPendingChallenge.reset();
        fail(Reason::Unauthorized, mPendingAfterRefusal ? "Credentials refused" : "Authentication request unanswered",
             false);
    }
    if (mRetryAt && now >= *mRetryAt) {
        // Cleared before the call, because startRegistration can return before it cancels the
        // timers; the retry would then be due again at each tick.
        mRetryAt.reset();
        startRegistration(false);
    }
    if (mRefreshAt && now >= *mRefreshAt) {
        mRefreshAt.reset();
        startRegistration(true);
    }
    if (mConnectionCheckAt && now >= *mConnectionCheckAt) {
        mConnectionCheckAt.reset();
        if (mRegistration && mRegistration->connectionLost()) {
            // The registrar reaches us over that connection only: without a new one we are unreachable until the
            // refresh, most of the granted time away.
            log(LogLevel::Message, Domain,
                "connection of the registration of " + username() + "@" + domain() + " closed: registering again");
            startRegistration(true);
        } else {
            // The check goes on while the connection lives. After a loss it is armed again by the
            // next successful answer.
            mConnectionCheckAt = now + ConnectionCheckInterval;
        }
    }
    if (mPresence)
        mPresence->tick(now);
    // Polled at every tick, since it has no deadline in nextDue; the descriptor watched in
    // refreshBearer wakes the thread for it.
    if (mTokenRefresh)
        mTokenRefresh->poll();
}

// Returns the earliest moment at which tick has work to do, or nothing when no deadline is set.
std::optional<AccountImpl::Clock::time_point> AccountImpl::nextDue() const {
    std::optional<Clock::time_point> due;
    auto consider = [&due](std::optional<Clock::time_point> when) {
        if (when && (!due || *when < *due))
            due = when;
    };
    // The deadline keeps its old value after the challenge is gone, so it counts just while one is
    // pending.
    if (mPendingChallenge)
        consider(mAuthenticationDeadline);
    consider(mRetryAt);
    consider(mRefreshAt);
    consider(mConnectionCheckAt);
    if (mPresence)
        consider(mPresence->nextDue());
    return due;
}

void AccountImpl::onRegisterAnswer(int status, const std::string &phrase, bool fromNetwork, int grantedExpires) {
    if (status < 300) {
        mError = Reason::None;
        // Zero makes the next failure start again from the first delay instead of going on
        // doubling.
        mRetryDelay = std::chrono::milliseconds(0);
        mCredentialsGiven = false;
        mPendingAfterRefusal = false;
        // A grant of 3600 seconds gives 3600 * 900 = 3,240,000 ms, so the refresh runs after 54
        // minutes. A grant of 0 schedules none.
        if (grantedExpires > 0) {
            // Once per granted time, as the registrar plans for, late in it: the last tenth is left for the refresh
            // to get through (retransmissions, a challenge) before the binding lapses.
            const auto lead = std::chrono::milliseconds(std::max(grantedExpires * 900, 500));
            mRefreshAt = Clock::now() + lead;
        }
        if (mRegistration && mRegistration->watchingConnection())
            mConnectionCheckAt = Clock::now() + ConnectionCheckInterval;
        setState(RegistrationState::Ok, phrase);
        updatePresence();
        return;
    }
    // A 403 without credentials sent is an ordinary failure and is handled further down.
    if (status == 403 && mCredentialsGiven && mAnsweredChallenge) {
        // Many registrars forbid rather than challenge again when the answer to their challenge is wrong.
        credentialsRefused();
        // A challenge still pending means that credentials have been asked for already, so the
        // request is not repeated.
        if (!mPendingChallenge)
            requestCredentials(*mAnsweredChallenge);
        return;
    }
    const Reason reason = sip::registrationReason(status, phrase, fromNetwork);
    log(LogLevel::Warning, Domain,
        "registration of " + username() + "@" + domain() + " failed: " + std::to_string(status) + " " + phrase);
    // Temporary failures are retried with a growing delay; others wait for new parameters or an
    // explicit refresh.
    fail(reason, phrase, sip::isTransientFailure(status, fromNetwork));
}

void AccountImpl::onUnregisterAnswer(int, const std::string &phrase) {
    // Cleared means the account is still meant to register but is not bound now; None means that
    // registering is switched off.
    if (mParams->registerEnabled())
        setState(RegistrationState::Cleared, phrase.empty() ? "Unregistered" : phrase);
    else
        setState(RegistrationState::None, "Registration disabled");
}

// Tries the digest credentials held, then the bearer tokens held, and asks the user last.
void AccountImpl::onChallenge(const std::vector<sip::Challenge> &challenges) {
    // A challenge after an answer means the answer was wrong. This comes first so that the lookups
    // below already skip the refused secret.
    if (mCredentialsGiven)
        credentialsRefused();
    if (challenges.empty()) {
        fail(Reason::Unauthorized, "No challenge we can answer", false);
        return;
    }
    std::vector<sip::DigestChallenge> digests;
    for (const auto &challenge : challenges) {
        if (challenge.bearer)
            continue;
        sip::DigestChallenge digest;
        digest.realm = challenge.realm;
        digest.algorithm = challenge.algorithm;
        digests.push_back(digest);
    }
    // Finds the full challenge behind a reduced digest entry. It relies on the digest having been
    // built from this same list, since the result of the search is dereferenced unchecked.
    auto challengeOf = [&](const sip::DigestChallenge &digest) {
        return *std::find_if(challenges.begin(), challenges.end(), [&](const sip::Challenge &challenge) {
            return !challenge.bearer && challenge.realm == digest.realm && challenge.algorithm == digest.algorithm;
        });
    };
    auto usable = [this](const std::string &realm, const std::string &algorithm) {
        auto credentials = mHost->authStore().digestCredentials(username(), domain(), realm, algorithm, true);
        // Credentials already refused count as not held, so the choice can fall on another digest
        // instead of repeating a failed answer.
        if (credentials && refusedBefore(credentials->ha1))
            credentials.reset();
        return credentials;
    };
    if (auto chosen = mRegistration ? sip::chooseDigest(digests, usable) : std::nullopt) {
        answerDigest(challengeOf(chosen->challenge), chosen->credentials);
        return;
    }
    // A bearer challenge only when no digest is offered.
    for (const auto &challenge : challenges) {
        if (!challenge.bearer)
            continue;
        // Tokens that were refused, or that expired and cannot be refreshed, make answer return
        // false, and the next bearer challenge is tried.
        auto record = mHost->authStore().forChallenge(username(), challenge.realm, domain(), true, true);
        if (record && answer(challenge, record))
            return;
    }
    // The request already made stands and keeps its deadline.
    if (mPendingChallenge)
        return;
    // The user is asked for the strongest digest offered, whatever we hold.
    auto anything = [](const std::string &, const std::string &) { return std::optional(sip::DigestCredentials{}); };
    if (auto strongest = sip::chooseDigest(digests, anything))
        requestCredentials(challengeOf(strongest->challenge));
    else
        requestCredentials(challenges.front());
}

// The list holds digest hashes and bearer tokens alike; both are compared as plain text.
bool AccountImpl::refusedBefore(const std::string &secret) const {
    return std::find(mRefusedSecrets.begin(), mRefusedSecrets.end(), secret) != mRefusedSecrets.end();
}

void AccountImpl::answerDigest(const sip::Challenge &challenge, const sip::DigestCredentials &credentials) {
    mPendingChallenge.reset();
    // The answer is recorded before it is sent, so that a 403 or a new challenge can be traced to
    // this secret.
    mCredentialsGiven = true;
    mAnsweredChallenge = challenge;
    mAnsweredSecret = credentials.ha1;
    mRegistration->authenticate(credentials);
}

void AccountImpl::credentialsRefused() {
    mCredentialsGiven = false;
    mPendingAfterRefusal = true;
    // Each secret is listed once. It is cleared afterwards, so a later refusal cannot be blamed on
    // it.
    if (!mAnsweredSecret.empty() &&
        std::find(mRefusedSecrets.begin(), mRefusedSecrets.end(), mAnsweredSecret) == mRefusedSecrets.end())
        mRefusedSecrets.push_back(mAnsweredSecret);
    mAnsweredSecret.clear();
    log(LogLevel::Warning, Domain,
        "credentials of " + username() + "@" + domain() + " refused by the server: asking for new ones");
}

void AccountImpl::requestCredentials(const sip::Challenge &challenge) {
    // The challenge and its deadline are set before the host is called, so that credentials
    // supplied during that call already find something to answer.
    mPendingChallenge = challenge;
    mAuthenticationDeadline = Clock::now() + mHost->registrationTimings().authenticationWait;
    auto request = std::make_shared<AuthInfo>(username(), "", "", "", challenge.realm, domain());
    if (challenge.bearer)
        request->setAuthorizationServer(challenge.authorizationServer);
    else
        request->setAlgorithm(challenge.algorithm);
    mHost->requestAuthentication(request, challenge.bearer ? AuthMethod::Bearer : AuthMethod::HttpDigest);
}

// Answers one challenge from one record. True means an answer was sent or a token refresh was
// started; false leaves the caller free to try something else. givenNow lets through a secret
// refused before, because the user has just entered it.
bool AccountImpl::answer(const sip::Challenge &challenge, const std::shared_ptr<AuthInfo> &record, bool givenNow) {
    if (!mRegistration)
        return false;
    auto refused = [&](const std::string &secret) { return !givenNow && refusedBefore(secret); };
    if (challenge.bearer) {
        const auto token = record->getAccessToken();
        // An expiration time of 0 is taken as none known, and the token is used. A token that
        // expires in the current second counts as expired.
        if (!token || token->getToken().empty() ||
            (token->getExpirationTime() != 0 && token->getExpirationTime() <= std::time(nullptr))) {
            // A refresh counts as an answer under way: bearerRefreshed sends the new token later,
            // so the caller stops searching.
            if (!TokenRefresh::possible(*record))
                return false;
            refreshBearer(challenge, record);
            return true;
        }
        if (refused(token->getToken()))
            return false;
        mPendingChallenge.reset();
        mCredentialsGiven = true;
        mAnsweredChallenge = challenge;
        mAnsweredSecret = token->getToken();
        mRegistration->authenticateBearer(token->getToken());
        return true;
    }
    // A digest hash covers the realm, so it has to be obtained for this challenge. An empty one
    // means the record cannot answer.
    const std::string ha1 = mHost->authStore().ha1For(*record, challenge.realm, challenge.algorithm);
    if (ha1.empty() || refused(ha1))
        return false;
    // A user id, where set, takes the place of the username in the digest.
    const std::string user = record->getUserid().empty() ? record->getUsername() : record->getUserid();
    answerDigest(challenge, {user, challenge.realm, challenge.algorithm, ha1});
    return true;
}

void AccountImpl::credentialsAdded(const std::shared_ptr<AuthInfo> &info) {
    if (!info || info->getUsername() != username())
        return;
    // A record without a domain is accepted for any domain; one that names another host is not for
    // this account.
    if (!info->getDomain().empty() && !sameHost(info->getDomain(), domain()))
        return;
    // New credentials: what was refused may be tried again, when the user gives it again.
    mRefusedSecrets.clear();
    // The refused secrets are forgotten even when no challenge waits or the realm differs, so the
    // next challenge may use them again.
    if (!mPendingChallenge || (!info->getRealm().empty() && info->getRealm() != mPendingChallenge->realm))
        return;
    // A copy: answering clears the pending challenge while it still reads it.
    const sip::Challenge pending = *mPendingChallenge;
    // If the record cannot answer, the challenge stays pending until its deadline or until other
    // credentials arrive.
    answer(pending, info, true);
}

void AccountImpl::refreshBearer(const sip::Challenge &challenge, const std::shared_ptr<AuthInfo> &record) {
    auto core = mHost->coreHandle();
    // Pending during the refresh too, so that the deadline in tick limits it and bearerRefreshed
    // knows which challenge to answer.
    mPendingChallenge = challenge;
    mAuthenticationDeadline = Clock::now() + mHost->registrationTimings().authenticationWait;
    const auto config = core->getConfig();
    http::Settings settings;
    settings.caFile = core->getRootCa();
    // Both are in milliseconds: by default 10 seconds to connect and 30 seconds for the timeout.
    settings.connectTimeout = std::chrono::milliseconds(config->getInt("misc", "http_connect_timeout_ms", 10000));
    settings.timeout = std::chrono::milliseconds(config->getInt("misc", "http_timeout_ms", 30000));
    settings.userAgent = core->getUserAgent();
    if (!mTokenRefresh)
        mTokenRefresh = std::make_unique<TokenRefresh>();
    log(LogLevel::Message, Domain, "access token of " + username() + "@" + domain() + " expired: refreshing it");
    // The provider that signed the user in is the one the registrar names.
    std::optional<std::string> idTokenIssuer;
    // With the option on, the issuer is the record's own authorization server or, if it has none,
    // the one in the challenge. With it off, the issuer stays unset.
    if (config->getBool("app", "oidc_use_id_token", false))
        idTokenIssuer =
            record->getAuthorizationServer().empty() ? challenge.authorizationServer : record->getAuthorizationServer();
    mTokenRefresh->start(settings, record, std::move(idTokenIssuer),
                         [this, record](const std::string &problem) { bearerRefreshed(record, problem); });
    mHost->watchDescriptor(mTokenRefresh->descriptor());
}

void AccountImpl::bearerRefreshed(const std::shared_ptr<AuthInfo> &record, const std::string &problem) {
    // While the refresh ran, the challenge may have timed out, been aborted or been replaced by a
    // digest one; the result is then ignored.
    if (!mHost || !mRegistration || !mPendingChallenge || !mPendingChallenge->bearer)
        return;
    if (problem.empty()) {
        mHost->authStore().save();
        mCredentialsGiven = true;
        // Copied before the pending challenge is cleared, because a later 403 asks for credentials
        // with it.
        mAnsweredChallenge = mPendingChallenge;
        mPendingChallenge.reset();
        mAnsweredSecret = record->getAccessToken()->getToken();
        mRegistration->authenticateBearer(mAnsweredSecret);
        return;
    }
    log(LogLevel::Warning, Domain, "access token of " + username() + "@" + domain() + " not refreshed: " + problem);
    // The program signs in again (or gives up) with the same record.
    if (record->getAuthorizationServer().empty())
        record->setAuthorizationServer(mPendingChallenge->authorizationServer);
    // The user starts only now, so the time spent on the refresh is not counted against them.
    mAuthenticationDeadline = Clock::now() + mHost->registrationTimings().authenticationWait;
    mHost->requestAuthentication(record, AuthMethod::Bearer);
}

// Null aborts whatever challenge is pending. A record must match the username and, if it names
// one, the realm, so that an abort meant for another account has no effect here.
void AccountImpl::abortAuthentication(const std::shared_ptr<const AuthInfo> &info) {
    if (!mPendingChallenge)
        return;
    if (info && (info->getUsername() != username() ||
                 (!info->getRealm().empty() && info->getRealm() != mPendingChallenge->realm)))
        return;
    mPendingChallenge.reset();
    fail(Reason::Unauthorized, "Authentication aborted", false);
}

void AccountImpl::fail(Reason reason, const std::string &message, bool retry) {
    cancelTimers();
    mError = reason;
    if (retry) {
        const auto timings = mHost->registrationTimings();
        // With the default timings the delays are 5, 10, 20, 40, 80 and 160 seconds, then 300,
        // since 320 exceeds the maximum. Success in onRegisterAnswer sets the delay back to zero.
        mRetryDelay = mRetryDelay.count() == 0 ? timings.retryFirst : std::min(mRetryDelay * 2, timings.retryMax);
        mRetryAt = Clock::now() + mRetryDelay;
    }
    // Announced last, so that a listener sees the error and the retry time already in place.
    setState(RegistrationState::Failed, message);
}

// The deadline of a pending challenge is not touched; callers that give up on it reset
// mPendingChallenge themselves.
void AccountImpl::cancelTimers() {
    mRefreshAt.reset();
    mRetryAt.reset();
    mConnectionCheckAt.reset();
}

void AccountImpl::setState(RegistrationState state, const std::string &message) {
    // Stored before anyone is told, so that a listener that asks the account gets the new state.
    // Listeners hear of it before the host does.
    mState = state;
    auto self = shared_from_this();
    mListeners.notify([&](AccountListener &listener) { listener.onRegistrationStateChanged(self, state, message); });
    // Checked after the listeners have run; an account without a host still informs its own
    // listeners.
    if (mHost)
        mHost->announceRegistration(self, state, message);
}

} // namespace parlovox::account
