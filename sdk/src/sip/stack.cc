#include "sip/stack.hh"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sofia-sip/nta_tag.h>
#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_tag.h>
#include <sofia-sip/sresolv.h>
#include <sofia-sip/su_glib.h>
#include <sofia-sip/su_log.h>
#include <sofia-sip/tport_tag.h>

#include "config/file_io.hh"
#include "logging/guard.hh"
#include "logging/log.hh"
#include "sip/agent_certificate.hh"
#include "sip/digest.hh"
#include "sip/hosts_file.hh"
#include "sip/local_addresses.hh"
#include "sip/log_domain.hh"
#include "sip/log_redaction.hh"
#include "sip/resolver_cache.hh"
#include "sip/stray_requests.hh"
#include "sip/tls_peer_check.hh"
#include "sip/trusted_cas.hh"
#include "text/numbers.hh"

namespace parlovox::sip {

namespace {

// Time a step may spend reading datagrams that queued up: ample for a flood of 1,000 a second at a 20 ms pace.
constexpr auto DrainBudget = std::chrono::milliseconds(10);
// No PRACK and no session timers (RFC 3262, RFC 4028): neither is offered, so no peer waits for them.
constexpr const char *OutOfDialogAllow = "INVITE, ACK, BYE, CANCEL, OPTIONS, MESSAGE, SUBSCRIBE, NOTIFY, UPDATE, INFO";

constexpr std::string_view KeyFolderPrefix = "parlovox-tls-";

// A folder only the user can enter: a runtime folder that is anything else is not used for keys.
bool isUserOnlyFolder(const std::string &path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

std::string temporaryFolder() {
    const char *tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// Where temporary key material goes: the user's runtime folder (memory-backed, emptied at logout), else a 0700
// folder of the engine's own. The shared temporary folder is the last resort of an engine without files.
std::string keyFolderBase(const std::string &fallback) {
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && isUserOnlyFolder(runtime))
        return runtime;
    std::string ignored;
    if (!fallback.empty() && config::makePrivateFolders(fallback, ignored) && isUserOnlyFolder(fallback))
        return fallback;
    return temporaryFolder();
}

// The process that made a key folder, from its name "parlovox-tls-<pid>-XXXXXX"; 0 for other names.
pid_t ownerOf(std::string_view name) {
    if (name.substr(0, KeyFolderPrefix.size()) != KeyFolderPrefix)
        return 0;
    name.remove_prefix(KeyFolderPrefix.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos)
        return 0;
    return text::parseNumber<pid_t>(name.substr(0, dash)).value_or(0);
}

bool isGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Folders of engines that were killed before they could delete their keys.
void removeStaleKeyFolders(const std::string &base) {
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(base, error)) {
        const pid_t owner = ownerOf(entry.path().filename().string());
        if (owner > 0 && isGone(owner) && entry.is_directory(error) && !entry.is_symlink(error))
            std::filesystem::remove_all(entry.path(), error);
    }
}

// Earlier versions kept the keys in the shared temporary folder as "parlovox-tls-XXXXXX". The keys are read
// once at start, so one older than a few minutes is no longer needed by any running engine.
void removeKeyFoldersOfEarlierVersions() {
    const std::string base = temporaryFolder();
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        struct stat info {};
        if (name.size() != KeyFolderPrefix.size() + 6 || name.rfind(KeyFolderPrefix, 0) != 0 ||
            ::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        const auto written = entry.last_write_time(error);
        if (!error && now - written > std::chrono::minutes(10))
            std::filesystem::remove_all(entry.path(), error);
    }
}

std::string makePrivateFolder(const std::string &fallback) {
    removeKeyFoldersOfEarlierVersions();
    const std::string base = keyFolderBase(fallback);
    removeStaleKeyFolders(base);
    std::string pattern = base + "/" + std::string(KeyFolderPrefix) + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

bool copyFile(const std::string &from, const std::string &to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return false;
    std::filesystem::permissions(to, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
    return true;
}

bool isIpv6Literal(const std::string &address) {
    return address.find(':') != std::string::npos;
}

// The addresses a port must be free on: the bound one, or the wildcards of the families "*" takes in.
std::vector<sockaddr_storage> bindTargets(const std::string &address, bool ipv6) {
    std::vector<sockaddr_storage> targets;
    if (address != "*" && isIpv6Literal(address)) {
        sockaddr_in6 where{};
        where.sin6_family = AF_INET6;
        if (::inet_pton(AF_INET6, address.c_str(), &where.sin6_addr) != 1)
            return targets;
        targets.emplace_back();
        std::memcpy(&targets.back(), &where, sizeof where);
        return targets;
    }
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = address == "*" ? htonl(INADDR_ANY) : inet_addr(address.c_str());
    targets.emplace_back();
    std::memcpy(&targets.back(), &where, sizeof where);
    if (address == "*" && ipv6) {
        sockaddr_in6 any{};
        any.sin6_family = AF_INET6;
        any.sin6_addr = in6addr_any;
        targets.emplace_back();
        std::memcpy(&targets.back(), &any, sizeof any);
    }
    return targets;
}

void setPort(sockaddr_storage &where, int port) {
    if (where.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6 &>(where).sin6_port = htons(static_cast<uint16_t>(port));
    else
        reinterpret_cast<sockaddr_in &>(where).sin_port = htons(static_cast<uint16_t>(port));
}

bool bindable(const sockaddr_storage &where, int type) {
    const int fd = ::socket(where.ss_family, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int only = 1;
    if (where.ss_family == AF_INET6)
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    const socklen_t length = where.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&where), length) == 0;
    ::close(fd);
    return bound;
}

// A port free for both UDP and TCP on address (on both families for "*" with IPv6), found by binding port 0; 0
// when none was found.
int freePortOn(const std::string &address, bool ipv6) {
    auto targets = bindTargets(address, ipv6);
    if (targets.empty())
        return 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Port 0 each time: the kernel's next choice, not the one just found taken for TCP.
        sockaddr_storage first = targets.front();
        setPort(first, 0);
        const int udp = ::socket(first.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (udp < 0)
            return 0;
        socklen_t length = sizeof first;
        const socklen_t size = first.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
        if (::bind(udp, reinterpret_cast<sockaddr *>(&first), size) != 0 ||
            ::getsockname(udp, reinterpret_cast<sockaddr *>(&first), &length) != 0) {
            ::close(udp);
            return 0;
        }
        const int port = first.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6 &>(first).sin6_port)
                                                     : ntohs(reinterpret_cast<sockaddr_in &>(first).sin_port);
        bool free = true;
        for (std::size_t i = 0; i < targets.size() && free; ++i) {
            setPort(targets[i], port);
            free = (i == 0 || bindable(targets[i], SOCK_DGRAM)) && bindable(targets[i], SOCK_STREAM);
        }
        ::close(udp);
        if (free)
            return port;
    }
    return 0;
}

// The host part of the transports' URLs: "*" takes in IPv6 only when asked to.
std::string bindHost(const std::string &address, bool ipv6) {
    if (address == "*")
        return ipv6 ? "*" : "0.0.0.0";
    return isIpv6Literal(address) ? "[" + address + "]" : address;
}

} // namespace

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        su_init();
        routeSofiaLogs();
        prepareDigests();
    });
}

std::unique_ptr<Stack> Stack::create(const StackSettings &settings, std::string &error) {
    initLibrary();
    std::unique_ptr<Stack> stack(new Stack);
    stack->mHome = static_cast<su_home_t *>(su_home_new(sizeof(su_home_t)));
    stack->mRoot = su_glib_root_create(stack.get());
    stack->mDescriptor = ::epoll_create1(EPOLL_CLOEXEC);
    if (!stack->mRoot || stack->mDescriptor < 0) {
        error = "cannot create the SIP event loop";
        return nullptr;
    }
    // A context of its own: only the stack's thread runs it, never a GLib loop of the program.
    stack->mContext = g_main_context_new();
    g_source_attach(su_glib_root_gsource(stack->mRoot), stack->mContext);
    // Everything, nua included, runs on the thread that steps the root.
    su_root_threading(stack->mRoot, 0);

    // sofia-sip reads the client certificate and the trusted CAs from one folder under fixed names.
    std::string tlsFolder;
    if (settings.tlsPort != -1) {
        tlsFolder = makePrivateFolder(settings.keyFolder);
        stack->mTlsFolder = tlsFolder;
        const std::string ownCertificate =
            settings.certificatesFolder.empty() ? std::string() : settings.certificatesFolder + "/agent.pem";
        bool haveAgent = !ownCertificate.empty() && std::filesystem::exists(ownCertificate) &&
                         copyFile(ownCertificate, tlsFolder + "/agent.pem");
        if (!haveAgent)
            haveAgent = writeSelfSignedAgent(tlsFolder + "/agent.pem");
        if (tlsFolder.empty() || !haveAgent || !placeTrustedCas(settings.caFile, settings.caFolder, tlsFolder)) {
            error = "cannot prepare the TLS credentials";
            return nullptr;
        }
    }

    const bool sipOn = settings.udpPort != -1;
    const bool tlsOn = settings.tlsPort != -1;
    stack->mResolverCache = std::make_unique<ResolverCache>(HostsFile::read(settings.hostsFile));
    sres_cache *const resolverCache = stack->mResolverCache->cache();
    // The TLS layer verifies chains and dates; who the server is, the peer check verifies.
    if (tlsOn)
        stack->mTlsPeerCheck = std::make_unique<TlsPeerCheck>(stack->mRoot, resolverCache);
    std::optional<TlsPeerCheck::Scope> ownContexts;
    if (tlsOn)
        ownContexts.emplace(*stack->mTlsPeerCheck);

    // Ports are chosen here rather than by the stack, so Contact headers can name them. A chosen port is free only
    // until it is closed, and a test run side by side can take it before the stack binds it: then others are chosen.
    const bool choosing = settings.udpPort == -2 || settings.tlsPort == -2;
    std::string url;
    std::string sipsUrl;
    for (int attempt = 0; attempt < (choosing ? 5 : 1) && !stack->mNua; ++attempt) {
        stack->mSipPort =
            sipOn ? (settings.udpPort == -2 ? freePortOn(settings.bindAddress, settings.ipv6) : settings.udpPort) : 0;
        stack->mTlsPort =
            tlsOn ? (settings.tlsPort == -2 ? freePortOn(settings.bindAddress, settings.ipv6) : settings.tlsPort) : 0;
        // No free port found: port 0 would have the transport bind one the Contact headers cannot name.
        const bool unfound =
            (settings.udpPort == -2 && stack->mSipPort == 0) || (settings.tlsPort == -2 && stack->mTlsPort == 0);
        if (unfound || (sipOn && tlsOn && stack->mSipPort == stack->mTlsPort))
            continue;
        const std::string host = bindHost(settings.bindAddress, settings.ipv6);
        url = "sip:" + host + ":" + std::to_string(stack->mSipPort);
        sipsUrl = "sips:" + host + ":" + std::to_string(stack->mTlsPort) + ";transport=tls";
        stack->mNua = nua_create(
            stack->mRoot, &Stack::dispatch, stack.get(), TAG_IF(resolverCache, SRESTAG_CACHE(resolverCache)),
            TAG_IF(!settings.resolvConf.empty(), SRESTAG_RESOLV_CONF(settings.resolvConf.c_str())),
            TAG_IF(sipOn, NUTAG_URL(url.c_str())), TAG_IF(tlsOn, NUTAG_SIPS_URL(sipsUrl.c_str())),
            TAG_IF(tlsOn, NUTAG_CERTIFICATE_DIR(tlsFolder.c_str())),
            TAG_IF(tlsOn, TPTAG_TLS_VERIFY_POLICY(TPTLS_VERIFY_OUT)), TAG_IF(tlsOn, TPTAG_TLS_VERIFY_DEPTH(9)),
            TAG_IF(tlsOn, TPTAG_TLS_VERIFY_DATE(1)), NTATAG_SIP_T1(static_cast<unsigned>(settings.t1.count())),
            NTATAG_SIP_T1X64(static_cast<unsigned>(settings.transactionTimeout.count())),
            NUTAG_USER_AGENT(settings.userAgent.c_str()), TAG_IF(settings.logMessages, TPTAG_LOG(1)),
            TPTAG_TIMEOUT(static_cast<unsigned>(settings.incompleteRequestTimeout.count())),
            // Calls carry their own session descriptions: nua's offer/answer engine stays out of the way.
            NUTAG_MEDIA_ENABLE(0), TAG_END());
    }
    ownContexts.reset();
    if (!stack->mNua) {
        error = "cannot open the SIP transports";
        return nullptr;
    }
    // REFER is allowed only on handles of ours (see createHandle): the stack answers a REFER outside them 405 before
    // it makes any subscription, so it never sends a NOTIFY to whatever Contact such a request names.
    nua_set_params(stack->mNua, NUTAG_AUTOANSWER(0), NUTAG_AUTOALERT(0), SIPTAG_ALLOW_STR(OutOfDialogAllow),
                   SIPTAG_SUPPORTED(nullptr), NUTAG_SESSION_TIMER(0), NUTAG_MIN_SE(0), NUTAG_ENABLEMESSAGE(1),
                   NUTAG_APPL_METHOD("MESSAGE"), NUTAG_OUTBOUND("no-validate"), NUTAG_KEEPALIVE(0),
                   NUTAG_RETRY_COUNT(1), TAG_END());
    stack->mLocalAddresses = std::make_unique<LocalAddresses>(settings.bindAddress, settings.ipv6, resolverCache);
    stack->mBacklog = std::make_unique<DatagramBacklog>(stack->mSipPort);
    stack->mTransactionLimit = std::make_unique<ServerTransactionLimit>(stack->mSipPort, settings.maxServerTransactions,
                                                                        settings.transactionTimeout);
    stack->mInbound =
        std::make_unique<InboundConnections>(std::vector<int>{stack->mSipPort, stack->mTlsPort},
                                             settings.maxInboundConnections, settings.incompleteRequestTimeout);
    log(LogLevel::Message, LogDomain, "SIP stack up on " + url + (tlsOn ? " and " + sipsUrl : std::string()));
    stack->mirror();
    return stack;
}

Stack::~Stack() {
    shutdown(std::chrono::seconds(2));
    mTlsPeerCheck.reset();
    if (mRoot)
        su_root_destroy(mRoot);
    if (mContext)
        g_main_context_unref(mContext);
    if (mDescriptor >= 0)
        ::close(mDescriptor);
    if (mHome)
        su_home_unref(mHome);
    if (!mTlsFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(mTlsFolder, ignored);
    }
}

void Stack::step(std::chrono::milliseconds wait) {
    if (!mContext)
        return;
    if (wait.count() > 0) {
        const int timeout = mirror();
        pollfd ready{mDescriptor, POLLIN, 0};
        ::poll(&ready, 1, timeout < 0 ? static_cast<int>(wait.count()) : std::min(timeout, int(wait.count())));
    }
    // An answer, the events it raises and the requests they send (an ACK, a challenge answered) go out in one
    // step rather than one per call; bounded, so that a flood cannot hold the thread.
    int passes = 0;
    while (passes < 16 && iterateOnce())
        ++passes;
    // What queued up since the last step goes now, within a budget that keeps the caller's pace.
    const auto until = std::chrono::steady_clock::now() + DrainBudget;
    while (mBacklog && mBacklog->pending() && std::chrono::steady_clock::now() < until)
        iterateOnce();
    if (mInbound)
        mInbound->enforce(InboundConnections::Clock::now(), passes > 0);
    mirror();
}

bool Stack::iterateOnce() {
    // The stack reads one datagram a pass: the one screened here.
    if (mTransactionLimit)
        mTransactionLimit->screen(ServerTransactionLimit::Clock::now());
    return g_main_context_iteration(mContext, FALSE);
}

std::chrono::milliseconds Stack::nextTimeout() {
    return std::chrono::milliseconds(mContext ? mirror() : -1);
}

int Stack::mirror() {
    if (!g_main_context_acquire(mContext))
        return 0;
    gint priority = 0;
    g_main_context_prepare(mContext, &priority);
    gint timeout = -1;
    std::vector<GPollFD> fds(8);
    int count = g_main_context_query(mContext, priority, &timeout, fds.data(), static_cast<gint>(fds.size()));
    if (count > static_cast<int>(fds.size())) {
        fds.resize(static_cast<std::size_t>(count));
        count = g_main_context_query(mContext, priority, &timeout, fds.data(), count);
    }
    g_main_context_release(mContext);

    std::map<int, unsigned> wanted;
    for (int i = 0; i < count; ++i) {
        const GPollFD &fd = fds[static_cast<std::size_t>(i)];
        unsigned events = 0;
        if (fd.events & (G_IO_IN | G_IO_PRI))
            events |= EPOLLIN;
        if (fd.events & G_IO_OUT)
            events |= EPOLLOUT;
        wanted[fd.fd] |= events;
    }
    for (const auto &[fd, events] : mMirrored)
        if (!wanted.contains(fd))
            ::epoll_ctl(mDescriptor, EPOLL_CTL_DEL, fd, nullptr);
    for (const auto &[fd, events] : wanted) {
        const auto known = mMirrored.find(fd);
        if (known != mMirrored.end() && known->second == events)
            continue;
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        // A descriptor closed and opened again under the same number has left the set meanwhile.
        if (::epoll_ctl(mDescriptor, EPOLL_CTL_MOD, fd, &event) != 0)
            ::epoll_ctl(mDescriptor, EPOLL_CTL_ADD, fd, &event);
    }
    mMirrored = std::move(wanted);
    return timeout;
}

void Stack::shutdown(std::chrono::milliseconds limit) {
    if (!mNua)
        return;
    mBacklog.reset();
    mTransactionLimit.reset();
    nua_shutdown(mNua);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!mShutDown && std::chrono::steady_clock::now() < deadline)
        step(std::chrono::milliseconds(10));
    nua_destroy(mNua);
    mNua = nullptr;
}

nua_handle_t *Stack::createHandle(HandleOwner *owner, const std::string &callId) {
    return nua_handle(mNua, owner, TAG_IF(!callId.empty(), SIPTAG_CALL_ID_STR(callId.c_str())), NUTAG_ALLOW("REFER"),
                      TAG_END());
}

void Stack::destroyHandle(nua_handle_t *handle) {
    if (!handle)
        return;
    nua_handle_bind(handle, nullptr);
    nua_handle_destroy(handle);
}

std::string Stack::localAddressFor(const std::string &host) const {
    return mLocalAddresses ? mLocalAddresses->forHost(host) : "127.0.0.1";
}

void Stack::setUserAgent(const std::string &userAgent) {
    if (mNua)
        nua_set_params(mNua, NUTAG_USER_AGENT(userAgent.c_str()), TAG_END());
}

void Stack::dispatch(nua_event_t event, int status, const char *phrase, nua_t *, nua_magic_t *magic,
                     nua_handle_t *handle, nua_hmagic_t *hmagic, const sip_t *sip, tagi_t tags[]) {
    auto *stack = static_cast<Stack *>(magic);
    if (runGuarded(LogDomain, nua_event_name(event),
                   [&] { route(stack, event, status, phrase, handle, hmagic, sip, tags); }))
        return;
    // Whatever failed, a request it left open is refused rather than left to time out.
    if (!handle || !sip || !sip->sip_request)
        return;
    nua_respond(handle, 400, "Bad Request", NUTAG_WITH_THIS(stack->mNua), TAG_END());
    if (!nua_handle_magic(handle))
        nua_handle_destroy(handle);
}

void Stack::route(Stack *stack, nua_event_t event, int status, const char *phrase, nua_handle_t *handle,
                  nua_hmagic_t *hmagic, const sip_t *sip, tagi_t tags[]) {
    if (event == nua_r_shutdown) {
        if (status >= 200)
            stack->mShutDown = true;
        return;
    }
    // Messages are answered by the application, also inside a dialog of ours.
    if (event == nua_i_message && handle) {
        if (stack->mMessages)
            stack->mMessages(handle, sip);
        else
            nua_respond(handle, 480, "Temporarily Unavailable", NUTAG_WITH_THIS(stack->mNua), TAG_END());
        if (!hmagic)
            nua_handle_destroy(handle);
        return;
    }
    if (hmagic) {
        static_cast<HandleOwner *>(hmagic)->onNuaEvent(event, status, phrase, handle, sip, tags);
        return;
    }
    if (handle && event == nua_i_invite) {
        // A call taken here may be transferred like the ones we place.
        nua_set_hparams(handle, NUTAG_ALLOW("REFER"), TAG_END());
        if (stack->mIncoming && stack->mIncoming(handle, sip))
            return;
    } else if (handle && sip && sip->sip_request && stack->mRequests && stack->mRequests(event, handle, sip)) {
        return;
    }
    endStrayRequest(stack->mNua, event, handle);
}

} // namespace parlovox::sip
