/*
 * Runs the core's life cycle and holds its accounts, credentials and SIP settings. create() builds
 * the parts, start() makes the SIP stack from the configuration, iterate() then drives everything
 * from the program's event loop, and stop() takes it down in steps while the stack can still send.
 * Accounts sit in mAccounts in the same order as their configuration sections, and adding or
 * removing one keeps the two in step. Listeners are handed a shared pointer to the core, so they
 * can be told things only while one owns it.
 */
#include "core/core_impl.hh"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/factory.hh>
#include <parlovox/presence.hh>

#include "account/account_impl.hh"
#include "account/params_codec.hh"
#include "account/section_renumber.hh"
#include "address/interpret.hh"
#include "call/call_manager.hh"
#include "chat/file_name.hh"
#include "conference/conference_manager.hh"
#include "config/file_config.hh"
#include "core/log_domain.hh"
#include "logging/guard.hh"
#include "logging/log.hh"
#include "sip/stack.hh"
#include "storage/call_log_store.hh"
#include "storage/database.hh"

namespace parlovox::core {

namespace {

constexpr const char *SystemCaBundle = "/etc/ssl/certs/ca-certificates.crt";
// The system's certificates under OpenSSL's hashed names, the same set as its bundle.
constexpr const char *SystemCaFolder = "/etc/ssl/certs";

const char *stateName(GlobalState state) {
    switch (state) {
    case GlobalState::Off:
        return "Off";
    case GlobalState::Startup:
        return "Startup";
    case GlobalState::On:
        return "On";
    case GlobalState::Shutdown:
        return "Shutdown";
    case GlobalState::Configuring:
        return "Configuring";
    case GlobalState::Ready:
        return "Ready";
    }
    return "?";
}

// True for a regular file with content. An empty path, a missing file, a folder and a zero-length
// file give false, and the error_code overloads keep a failed lookup from throwing.
bool usableFile(const std::string &path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error) &&
           std::filesystem::file_size(path, error) > 0;
}

} // namespace

// Returns null if the configuration cannot be made. The accounts, calls and conferences are set up
// here rather than in the constructor, because shared_from_this() and weak_from_this() work only
// once a shared_ptr owns the core. No network use starts before start().
std::shared_ptr<CoreImpl> CoreImpl::create(const std::string &configPath, const std::string &factoryConfigPath) {
    auto config = config::FileConfig::create(configPath, factoryConfigPath);
    if (!config)
        return nullptr;
    std::shared_ptr<CoreImpl> core(new CoreImpl(std::move(config)));
    core->loadAccounts();
    core->mDatabase = storage::Database::open(core->databasePath(), {storage::CallLogStore::schema()});
    call::CallHost &host = *core;
    core->mCalls = std::make_unique<call::CallManager>(host, core->mDatabase);
    core->linkCallLogsToMeetings();
    conference::ConferenceHost &conferences = *core;
    core->mConferences = std::make_shared<conference::ConferenceManager>(conferences);
    return core;
}

// mAuth is built on *mConfig, so the class must declare mConfig ahead of it: members are
// initialised in the order of their declaration, not in the order written here.
CoreImpl::CoreImpl(std::shared_ptr<config::FileConfig> config)
    : mConfig(std::move(config)), mAuth(*mConfig), mDataDir(Factory::get()->getDataDir()) {
    mUserAgent = "Parlovox/" + Core::getVersion();
    // Posted tasks thus make the wake descriptor readable, just as SIP traffic does once
    // startStack() adds the stack's descriptor.
    mWake.watch(mQueue.descriptor(), EPOLLIN);
    mAuth.onDigested([this](const std::shared_ptr<const AuthInfo> &info) {
        // Also from a challenge answered while the core is made or destroyed, when no handle to it can be had.
        const auto self = weak_from_this().lock();
        if (!self)
            return;
        mListeners.notify([&](CoreListener &listener) { listener.onPasswordReplacedByDigests(self, info); });
    });
}

// Also covers a core that was never stopped. The state is set directly, since setGlobalState()
// calls shared_from_this(), which throws once the last owner is gone.
CoreImpl::~CoreImpl() {
    // Nothing the stack still hands over while it closes below may start a call.
    mState = GlobalState::Shutdown;
    // The program may hold accounts longer than the core, including ones never added or already
    // removed. mMadeAccounts knows them by weak reference, and those still alive lose their link
    // to this core.
    for (auto &made : mMadeAccounts)
        if (auto account = made.lock())
            account->detachHost();
    // No handle to this core can be given out any more: a call left running (the program never stopped the core)
    // ends without a word to the listeners, which would all be handed one.
    if (mCalls)
        mCalls->dropAll();
    chatStackStopping();
    meetingsStackStopping();
    // Goes after the calls, chat and meetings have let go of it.
    mStack.reset();
    // Last, so that settings changed during the steps above are still written.
    mConfig->flushIfDirty();
}

std::shared_ptr<Config> CoreImpl::getConfig() const {
    return mConfig;
}

// The new state is in place before the listeners run, so one that asks the core sees the state it
// is told about. Needs a live shared_ptr to the core, so it cannot serve the constructor or the
// destructor.
void CoreImpl::setGlobalState(GlobalState state, const std::string &message) {
    mState = state;
    log(LogLevel::Message, LogDomain, std::string("global state ") + stateName(state));
    auto self = shared_from_this();
    mListeners.notify([&](CoreListener &listener) { listener.onGlobalStateChanged(self, state, message); });
}

// Calling it again while the core is on or still configuring changes nothing and gives 0. If
// beginConfiguring() takes over, it also returns 0 with the stack not made yet, so 0 does not mean
// that the core is on; the global state tells that.
int CoreImpl::start() {
    if (mState == GlobalState::On)
        return 0;
    if (mState == GlobalState::Configuring)
        return 0;
    setGlobalState(GlobalState::Startup, "Starting up");
    if (beginConfiguring())
        return 0;
    auto self = shared_from_this();
    mListeners.notify(
        [&](CoreListener &listener) { listener.onConfiguringStatus(self, ConfiguringState::Skipped, ""); });
    return finishStart();
}

// The state becomes On with or without a stack. The result tells the two apart, 0 or -1, and it is
// why other methods test mStack before using it.
int CoreImpl::finishStart() {
    // What downloads of an engine that was killed left behind; their messages are offered again once read.
    if (const auto parts = partFileFolder(); !parts.empty())
        chat::removePartFiles(parts);
    startStack();
    setGlobalState(GlobalState::On, "Ready");
    return mStack ? 0 : -1;
}

// Reads the settings at each start, so changes to these entries reach the stack when it is next
// made.
void CoreImpl::startStack() {
    sip::StackSettings settings;
    settings.userAgent = mUserAgent;
    settings.bindAddress = mConfig->getString("sip", "bind_address", "*");
    settings.ipv6 = ipv6Enabled();
    settings.udpPort = mConfig->getInt("sip", "sip_udp_port", -2);
    settings.tlsPort = mConfig->getInt("sip", "sip_tls_port", -2);
    settings.caFile = getRootCa();
    if (!usableFile(settings.caFile))
        settings.caFile = SystemCaBundle;
    // The folder goes only with the system's bundle. With a configured root CA it stays unset, so
    // the system's certificates are not added to the chosen ones.
    if (settings.caFile == SystemCaBundle)
        settings.caFolder = SystemCaFolder;
    settings.certificatesFolder = getUserCertificatesPath();
    // Keys go beside the database: a database at /data/app/x.db gives /data/app/tls. A path
    // without a folder part leaves the key folder unset.
    if (const std::string data = std::filesystem::path(databasePath()).parent_path().string(); !data.empty())
        settings.keyFolder = data + "/tls";
    settings.t1 = std::chrono::milliseconds(mConfig->getInt("sip", "t1_ms", 500));
    settings.transactionTimeout = std::chrono::milliseconds(mConfig->getInt("sip", "transaction_timeout_ms", 32000));
    // The floor keeps a zero or negative entry from cutting off requests at once: 20 becomes 100,
    // and 4000 stays.
    settings.incompleteRequestTimeout =
        std::chrono::milliseconds(std::max(100, mConfig->getInt("sip", "incomplete_request_timeout_ms", 4000)));
    // The limit is raised to at least 1 before the cast, as -1 made into a size_t would be an
    // enormous number and so no limit at all. The same goes for the transactions below.
    settings.maxInboundConnections =
        static_cast<std::size_t>(std::max(1, mConfig->getInt("sip", "max_inbound_connections", 256)));
    settings.maxServerTransactions =
        static_cast<std::size_t>(std::max(1, mConfig->getInt("sip", "max_server_transactions", 1000)));
    settings.logMessages = mConfig->getBool("sip", "log_messages", false);
    settings.hostsFile = mConfig->getString("sip", "hosts_file", "/etc/hosts");
    settings.resolvConf = mConfig->getString("sip", "resolv_conf", "");
    std::string error;
    mStack = sip::Stack::create(settings, error);
    if (!mStack) {
        log(LogLevel::Error, LogDomain, "SIP stack not started: " + error);
        return;
    }
    // Undone in stop() with forget() before the stack goes.
    mWake.watch(mStack->descriptor(), EPOLLIN);
    // The handler uses mCalls unchecked; create() makes it before the core is handed out.
    mStack->setIncomingHandler(
        [this](nua_handle_t *handle, const sip_t *sip) { return mCalls->takeIncoming(handle, sip); });
    attachChatToStack();
    // Accounts hear of the stack last, when incoming requests and chat already have their
    // handlers. An account added later is told by addAccount().
    for (auto &account : mAccounts)
        account->stackStarted();
}

void CoreImpl::iterate() {
    // The program's event loop calls this: nothing that fails inside may throw into it.
    runGuarded(LogDomain, "iterate", [this] { runIteration(); });
}

// One round of work. The stack and HTTP come before the queue, so that tasks they post run in the
// same round, and the timers follow. Saving comes last and can take in what the round changed.
void CoreImpl::runIteration() {
    mWake.dispatch();
    if (mStack)
        mStack->step();
    if (mHttp)
        mHttp->poll();
    mQueue.drain();
    mCalls->tick();
    mConferences->iterate();
    chatTick();
    const auto now = account::AccountImpl::Clock::now();
    // A copy, since a tick can reach listeners, and these may add or remove accounts while the
    // loop runs.
    const auto accounts = mAccounts;
    for (const auto &account : accounts)
        account->tick(now);
    // Removed accounts are kept here just until their unregistering is over; dropping them ends
    // the core's hold on them.
    std::erase_if(mLeaving, [](const auto &account) { return !account->unregistering(); });
    mConfig->flushIfDue();
}

// Tells how long the program may wait before the next iterate(): 0 for at once, -1 if no timer is
// set, else milliseconds. Something due in 2.3 ms gives 3.
int CoreImpl::getNextIterateDelayMs() {
    using Clock = std::chrono::steady_clock;
    if (!mQueue.empty())
        return 0;
    std::optional<Clock::time_point> due;
    // Keeps the earliest time and skips parts with nothing planned: given none, 40 ms and 15 ms
    // from now, it ends with 15 ms.
    auto consider = [&due](std::optional<Clock::time_point> when) {
        if (when && (!due || *when < *due))
            due = when;
    };
    const auto now = Clock::now();
    // A negative timeout from the stack means that it has no timer running, so it must not count
    // as overdue.
    if (mStack)
        if (const auto timeout = mStack->nextTimeout(); timeout.count() >= 0)
            consider(now + timeout);
    consider(mCalls->nextDue());
    consider(chatNextDue());
    for (const auto &account : mAccounts)
        consider(account->nextDue());
    consider(mConfig->nextFlush());
    if (!due)
        return -1;
    if (*due <= now)
        return 0;
    // Rounded up: waking a little early would find nothing due and only ask again.
    const auto delay = std::chrono::ceil<std::chrono::milliseconds>(*due - now).count();
    // Capped before the cast, so a very distant time cannot overflow the int.
    return static_cast<int>(std::min<decltype(delay)>(delay, std::numeric_limits<int>::max()));
}

// Blocks, stepping the stack in slices of up to 10 ms, until no account is unregistering or the
// limit is reached. The queue is drained too, as answers may finish their work through posted
// tasks.
void CoreImpl::waitForUnregisters(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto waiting = [this] {
        // Removed accounts count as well: their farewell may still be waiting for the server's
        // answer.
        for (const auto &list : {&mAccounts, &mLeaving})
            for (const auto &account : *list)
                if (account->unregistering())
                    return true;
        return false;
    };
    while (mStack && waiting() && std::chrono::steady_clock::now() < deadline) {
        mStack->step(std::chrono::milliseconds(10));
        mQueue.drain();
    }
}

// Does nothing when the state is Off or Ready. Otherwise it blocks: up to about a second for calls
// to end, then up to shutdown_timeout_ms, 3000 by default, for accounts to unregister. The order
// matters, since goodbyes need a live stack and everything holding its handles must let go before
// it is destroyed.
void CoreImpl::stop() {
    if (mState == GlobalState::Off || mState == GlobalState::Ready)
        return;
    setGlobalState(GlobalState::Shutdown, "Shutting down");
    if (mHttp)
        mHttp->cancelAll();
    // Calls say goodbye on the wire first; whatever is still going on when the time is up ends silently.
    mCalls->terminateAll();
    // A stopped core plays nothing, not even a key tone or a ring started just before.
    mLocalSound.reset();
    // Ending a call takes an exchange with the other side, so the stack is stepped here by hand;
    // iterate() does not run during stop().
    const auto callsDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (mStack && mCalls->callCount() > 0 && std::chrono::steady_clock::now() < callsDeadline) {
        mStack->step(std::chrono::milliseconds(10));
        mQueue.drain();
    }
    mCalls->stackStopping();
    mConferences->stackStopping();
    for (auto &account : mAccounts)
        account->unregister();
    waitForUnregisters(std::chrono::milliseconds(mConfig->getInt("sip", "shutdown_timeout_ms", 3000)));
    // Every account this core made lets go of its stack handles now, also one that was removed and is only held by
    // the program: its handles must not outlive the stack they belong to.
    for (auto &made : mMadeAccounts)
        if (auto account = made.lock())
            account->stackStopping();
    mLeaving.clear();
    chatStackStopping();
    meetingsStackStopping();
    // Has to precede the reset: once the stack is gone, its descriptor can no longer be asked for,
    // and the system may give the same number to another file.
    if (mStack)
        mWake.forget(mStack->descriptor());
    mStack.reset();
    // Runs what the teardown posted, so that it is done before Off is announced.
    mQueue.drain();
    mConfig->sync();
    setGlobalState(GlobalState::Off, "Off");
}

// An empty version leaves out the slash: "App" with "2.1" gives "App/2.1", and with "" just "App".
// The name is kept for later stacks and passed to a running one.
void CoreImpl::setUserAgent(const std::string &name, const std::string &version) {
    mUserAgent = version.empty() ? name : name + "/" + version;
    if (mStack)
        mStack->setUserAgent(mUserAgent);
}

void CoreImpl::setVideoCodecPriorityPolicy(int policy) {
    mConfig->setInt("video", "codec_priority_policy", policy);
}

std::string CoreImpl::getZrtpSecretsFile() const {
    return mConfig->getString("sip", "zrtp_secrets_file", "");
}

void CoreImpl::setZrtpSecretsFile(const std::string &path) {
    mConfig->setString("sip", "zrtp_secrets_file", path);
}

std::string CoreImpl::getUserCertificatesPath() const {
    return mConfig->getString("sip", "user_certificates_path", "");
}

void CoreImpl::setUserCertificatesPath(const std::string &path) {
    mConfig->setString("sip", "user_certificates_path", path);
}

// Gives the configured file only if it is usable at this moment, else the system's bundle. The
// entry itself stays as it is, so a file that turns up later is taken at the next call.
std::string CoreImpl::getRootCa() const {
    const std::string configured = mConfig->getString("sip", "root_ca", "");
    return usableFile(configured) ? configured : SystemCaBundle;
}

void CoreImpl::setRootCa(const std::string &path) {
    mConfig->setString("sip", "root_ca", path);
}

// Reports the configured ports, not those a running stack has bound.
std::shared_ptr<Transports> CoreImpl::getTransports() const {
    auto transports = std::make_shared<Transports>();
    transports->setUdpPort(mConfig->getInt("sip", "sip_udp_port", -2));
    transports->setTcpPort(mConfig->getInt("sip", "sip_tcp_port", -2));
    transports->setTlsPort(mConfig->getInt("sip", "sip_tls_port", -2));
    return transports;
}

// Only stores the ports and does not touch a running stack. Null gives -1 and changes nothing.
int CoreImpl::setTransports(std::shared_ptr<const Transports> transports) {
    if (!transports)
        return -1;
    mConfig->setInt("sip", "sip_udp_port", transports->getUdpPort());
    mConfig->setInt("sip", "sip_tcp_port", transports->getTcpPort());
    mConfig->setInt("sip", "sip_tls_port", transports->getTlsPort());
    return 0;
}

std::string CoreImpl::getLogCollectionUploadServerUrl() const {
    return mConfig->getString("misc", "log_collection_upload_server_url", "");
}

void CoreImpl::setLogCollectionUploadServerUrl(const std::string &url) {
    mConfig->setString("misc", "log_collection_upload_server_url", url);
}

account::RegistrationTimings CoreImpl::registrationTimings() const {
    account::RegistrationTimings timings;
    timings.retryFirst = std::chrono::milliseconds(mConfig->getInt("sip", "register_retry_first_ms", 5000));
    timings.retryMax = std::chrono::milliseconds(mConfig->getInt("sip", "register_retry_max_ms", 300000));
    // The configured wait can shorten the built-in one but not lengthen it, as the smaller of the
    // two is taken.
    timings.authenticationWait =
        std::min(std::chrono::milliseconds(mConfig->getInt("sip", "auth_request_timeout_ms", 30000)),
                 timings.authenticationWait);
    return timings;
}

// Accounts

void CoreImpl::loadAccounts() {
    mAuth.load();
    // Reads sections from 0 up and stops at the first with neither key, so with sections 0, 1 and
    // 3 only the first two are loaded. This is why the numbering must stay free of gaps, and it
    // makes an account's place in mAccounts equal to its section number.
    for (int index = 0; mConfig->hasEntry(account::accountSection(index), "reg_identity") ||
                        mConfig->hasEntry(account::accountSection(index), "reg_proxy");
         ++index) {
        auto params = account::readParams(*mConfig, account::accountSection(index));
        auto account = std::make_shared<account::AccountImpl>(host(), params);
        mMadeAccounts.push_back(account);
        // Marked as added directly instead of through addAccount(), which would save the
        // parameters again and tell the listeners.
        account->setAdded(true);
        mAccounts.push_back(account);
    }
    const int defaultIndex = mConfig->getInt("sip", "default_proxy", 0);
    // An index outside the list, left by an edited file for example, means no default account
    // rather than a bad access.
    if (defaultIndex >= 0 && defaultIndex < static_cast<int>(mAccounts.size()))
        mDefaultAccount = mAccounts[static_cast<std::size_t>(defaultIndex)];
}

std::list<std::shared_ptr<Account>> CoreImpl::getAccountList() const {
    return {mAccounts.begin(), mAccounts.end()};
}

std::shared_ptr<Account> CoreImpl::getDefaultAccount() const {
    return mDefaultAccount;
}

// The position is also the number of the account's section. Null and accounts not added here give
// -1.
int CoreImpl::indexOf(const std::shared_ptr<Account> &account) const {
    for (std::size_t i = 0; i < mAccounts.size(); ++i)
        if (mAccounts[i] == account)
            return static_cast<int>(i);
    return -1;
}

// Turns the program's handle into the core's own type, and gives null for an account that is not
// in the list.
std::shared_ptr<account::AccountImpl> CoreImpl::own(const std::shared_ptr<Account> &account) const {
    const int index = indexOf(account);
    return index < 0 ? nullptr : mAccounts[static_cast<std::size_t>(index)];
}

// The default is stored by position, so this must run whenever positions shift, not only when
// another account is chosen.
void CoreImpl::saveDefaultAccount() {
    const int index = indexOf(mDefaultAccount);
    if (index < 0)
        mConfig->cleanEntry("sip", "default_proxy");
    else
        mConfig->setInt("sip", "default_proxy", index);
}

// Null clears the default. An account that was not added is ignored, and the present default
// stays.
void CoreImpl::setDefaultAccount(std::shared_ptr<Account> account) {
    auto chosen = account ? own(account) : nullptr;
    if (account && !chosen)
        return;
    mDefaultAccount = chosen;
    saveDefaultAccount();
    // The default account watches the friends' presence.
    refreshFriendSubscriptions();
    auto self = shared_from_this();
    mListeners.notify([&](CoreListener &listener) { listener.onDefaultAccountChanged(self, chosen); });
}

// Starts from the configured default values. The separate NAT defaults apply only when those
// values bring no policy of their own.
std::shared_ptr<AccountParams> CoreImpl::createAccountParams() {
    auto params = account::readParams(*mConfig, "proxy_default_values");
    if (!params->getNatPolicy() && mConfig->hasEntry("default_nat_policy_values", "protocols")) {
        auto policy = account::readNatPolicy(*mConfig, "default_nat_policy_values");
        // Without its reference the policy is no longer tied to the section of the defaults, so an
        // account saved with it does not write over them.
        policy->setRef({});
        params->setNatPolicy(policy);
    }
    return params;
}

// The account is not in use until addAccount(). The core remembers it only weakly, to reach it at
// shutdown even if it is never added.
std::shared_ptr<Account> CoreImpl::createAccount(std::shared_ptr<AccountParams> params) {
    if (!params)
        return nullptr;
    auto account = std::make_shared<account::AccountImpl>(host(), params);
    // Clearing out dead entries here keeps the list from growing with each account made and thrown
    // away.
    std::erase_if(mMadeAccounts, [](const auto &made) { return made.expired(); });
    mMadeAccounts.push_back(account);
    return account;
}

// Gives -1 for an account of another core, one already added, or one without an identity address.
// An account made by createAccount() can thus be added once, while it is not in the list.
int CoreImpl::addAccount(std::shared_ptr<Account> account) {
    auto impl = std::dynamic_pointer_cast<account::AccountImpl>(account);
    if (!impl || !impl->madeBy(host()) || impl->added() || !impl->getParams() ||
        !impl->getParams()->getIdentityAddress())
        return -1;
    impl->setAdded(true);
    // Must precede setParams(): persistAccount() saves only accounts it finds in this list, under
    // the number of their place.
    mAccounts.push_back(impl);
    // Applying the parameters again gives a new NAT policy its section and saves them.
    impl->setParams(impl->getParams());
    if (mStack)
        impl->stackStarted();
    auto self = shared_from_this();
    mListeners.notify([&](CoreListener &listener) { listener.onAccountAdded(self, impl); });
    // The first account becomes the default by itself. Listeners hear of the new account before
    // they hear that it is the default.
    if (!mDefaultAccount)
        setDefaultAccount(impl);
    return 0;
}

// Starts the unregistering, then takes the account out of the list and the configuration without
// waiting for the server. An account that is not in the list is ignored.
void CoreImpl::removeAccount(std::shared_ptr<Account> account) {
    const int index = indexOf(account);
    if (index < 0)
        return;
    auto impl = mAccounts[static_cast<std::size_t>(index)];
    // Taken before the erase, because the sections still number as many as before: removing index
    // 1 of 3 leaves the last account at place 1, and its section has to follow.
    const int count = static_cast<int>(mAccounts.size());
    const bool unregistering = impl->unregister();
    mAccounts.erase(mAccounts.begin() + index);
    account::removeAccountSection(*mConfig, index, count);
    impl->removed(unregistering);
    // Keeps the account alive until the server has answered; runIteration() drops it then.
    if (unregistering)
        mLeaving.push_back(impl);
    if (mDefaultAccount == impl) {
        setDefaultAccount(mAccounts.empty() ? nullptr : mAccounts.front());
    } else {
        // The default is the same account but may have moved: with three accounts and the last as
        // default, removing the first changes the stored index from 2 to 1.
        saveDefaultAccount();
    }
    auto self = shared_from_this();
    mListeners.notify([&](CoreListener &listener) { listener.onAccountRemoved(self, impl); });
}

// Finds the section by the account's place. One that is not in the list has no section, so nothing
// is written for it.
void CoreImpl::persistAccount(const account::AccountImpl &account) {
    for (std::size_t i = 0; i < mAccounts.size(); ++i)
        if (mAccounts[i].get() == &account)
            account::writeParams(*mConfig, account::accountSection(static_cast<int>(i)), *account.getParams());
}

void CoreImpl::refreshRegisters() {
    const auto accounts = mAccounts;
    for (const auto &account : accounts)
        account->refreshRegister();
}

std::shared_ptr<NatPolicy> CoreImpl::createNatPolicy() {
    return std::make_shared<NatPolicy>();
}

// Listeners learn of the new state before the kept messages are sent.
void CoreImpl::announceRegistration(const std::shared_ptr<Account> &account, RegistrationState state,
                                    const std::string &message) {
    auto self = shared_from_this();
    mListeners.notify(
        [&](CoreListener &listener) { listener.onAccountRegistrationStateChanged(self, account, state, message); });
    // Messages kept while the account was away go out now.
    if (state == RegistrationState::Ok)
        chatAccountRegistered(account);
}

// Credentials

void CoreImpl::requestAuthentication(const std::shared_ptr<AuthInfo> &info, AuthMethod method) {
    log(LogLevel::Message, LogDomain,
        "credentials wanted for " + info->getUsername() + " in realm " + info->getRealm());
    auto self = shared_from_this();
    mListeners.notify([&](CoreListener &listener) { listener.onAuthenticationRequested(self, info, method); });
}

// Also serves as the answer to onAuthenticationRequested: the stored credentials are offered to
// all added accounts, and each sees for itself whether it waits for them. If the store takes
// nothing, no account is bothered.
void CoreImpl::addAuthInfo(std::shared_ptr<AuthInfo> info) {
    auto stored = mAuth.add(info);
    if (!stored)
        return;
    const auto accounts = mAccounts;
    for (const auto &account : accounts)
        account->credentialsAdded(stored);
}

void CoreImpl::removeAuthInfo(std::shared_ptr<const AuthInfo> info) {
    mAuth.remove(info);
}

std::shared_ptr<const AuthInfo> CoreImpl::findAuthInfo(const std::string &realm, const std::string &username,
                                                       const std::string &domain) const {
    return mAuth.find(realm, username, domain);
}

std::list<std::shared_ptr<const AuthInfo>> CoreImpl::getAuthInfoList() const {
    return mAuth.list();
}

// The counterpart of addAuthInfo() for a program that has no credentials to give.
void CoreImpl::abortAuthentication(std::shared_ptr<const AuthInfo> info) {
    const auto accounts = mAccounts;
    for (const auto &account : accounts)
        account->abortAuthentication(info);
}

// The default account supplies the domain and the plus escaping. Without one, the built-in
// defaults of InterpretDefaults apply.
std::shared_ptr<Address> CoreImpl::interpretUrl(const std::string &text, bool applyInternationalPrefix) {
    address::InterpretDefaults defaults;
    if (mDefaultAccount) {
        const auto params = mDefaultAccount->getParams();
        defaults.domain = params->getDomain();
        defaults.escapePlus = params->dialEscapePlusEnabled();
    }
    return address::interpretUrl(text, defaults, applyInternationalPrefix);
}

// Presence

std::shared_ptr<PresenceModel> CoreImpl::createPresenceModel() {
    return std::make_shared<PresenceModel>();
}

std::shared_ptr<PresenceNote> CoreImpl::createPresenceNote(const std::string &content, const std::string &lang) {
    return std::make_shared<PresenceNote>(content, lang);
}

// Uses the same account call as refreshFriendSubscriptions(), so accounts look again at both the
// user's own presence and the watched friends. Null is stored like any other model.
void CoreImpl::setPresenceModel(std::shared_ptr<PresenceModel> model) {
    mPresenceModel = std::move(model);
    const auto accounts = mAccounts;
    for (const auto &account : accounts)
        account->presenceChanged();
}

} // namespace parlovox::core
