/*
 * Runs HTTP transfers for a core without a thread of its own. start() hands a request to the
 * client and schedule() registers one wake-up on its descriptor; pollOnce() then advances the
 * transfers and registers the next one until the client is idle. The channel must be owned by a
 * shared_ptr, since it takes references to itself. If the core goes away, abandon() cancels what
 * is left.
 */
#include "accountmanager/channel.hh"

#include <algorithm>
#include <cctype>

#include <parlovox/config.hh>

#include "core/core_impl.hh"

namespace parlovox::accountmanager {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Host of an absolute URL, without brackets, port or user information.
std::string hostOf(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return {};
    std::string_view rest = url.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != std::string_view::npos)
        rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        return close == std::string_view::npos ? std::string() : lower(rest.substr(1, close - 1));
    }
    return lower(rest.substr(0, rest.find(':')));
}

// localhost, ::1 or a dotted IPv4 address in 127.0.0.0/8.
bool loopbackHost(const std::string &host) {
    if (host == "localhost" || host == "::1")
        return true;
    // The digit test matters as much as the prefix: 127.example.org starts alike but is an
    // ordinary name. A short form such as 127.1 fails on its dot count.
    if (host.rfind("127.", 0) != 0)
        return false;
    int dots = 0;
    for (const char c : host) {
        if (c == '.')
            ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return dots == 3;
}

} // namespace

// Tells whether the wake-up ran. When the callback is destroyed unused, the last ticket reference
// goes with it and the destructor cancels the transfers.
struct Channel::PollTicket {
    std::weak_ptr<Channel> channel;
    bool ran = false;

    ~PollTicket() {
        if (ran)
            return;
        if (auto owner = channel.lock())
            owner->abandon();
    }
};

Channel::Channel(std::weak_ptr<core::CoreImpl> core) : mCore(std::move(core)) {}

Channel::~Channel() = default;

std::string Channel::serviceUrl() const {
    auto owner = core();
    return owner ? owner->getConfig()->getString("account_creator", "url", "") : std::string();
}

void Channel::start(http::Request request, http::Client::Callback done) {
    if (auto owner = core()) {
        const auto config = owner->getConfig();
        http::Settings settings;
        settings.caFile = owner->getRootCa();
        settings.connectTimeout = std::chrono::milliseconds(config->getInt("misc", "http_connect_timeout_ms", 10000));
        settings.timeout = std::chrono::milliseconds(config->getInt("misc", "http_timeout_ms", 30000));
        settings.userAgent = owner->getUserAgent();
        mClient.setSettings(std::move(settings));
    }
    // With the core gone the request still enters the client, and schedule() cancels it straight
    // away.
    mClient.start(std::move(request), std::move(done));
    schedule();
}

void Channel::later(std::function<void()> task) {
    if (auto owner = core())
        owner->post(std::move(task));
}

void Channel::schedule() {
    // One wake-up serves all transfers, so a second start() adds none.
    if (mPollScheduled)
        return;
    auto owner = core();
    if (!owner) {
        abandon();
        return;
    }
    mPollScheduled = true;
    auto ticket = std::make_shared<PollTicket>();
    ticket->channel = weak_from_this();
    // Polled when curl has something to do, not at every iterate: the core's thread sleeps meanwhile.
    owner->wakeSet().watchOnce(mClient.descriptor(), [ticket] {
        ticket->ran = true;
        if (auto channel = ticket->channel.lock())
            channel->pollOnce();
    });
}

void Channel::pollOnce() {
    // Cleared before polling, so that a callback which starts another request can schedule it.
    mPollScheduled = false;
    // Keeps the channel alive should a callback drop the last other reference during poll().
    auto keep = shared_from_this();
    mClient.poll();
    if (!mClient.idle())
        schedule();
}

void Channel::abandon() {
    mPollScheduled = false;
    auto keep = shared_from_this();
    mClient.cancelAll();
}

std::optional<std::string> allowedSchemes(std::string_view url) {
    const std::string text = lower(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    if (text.rfind("https://", 0) == 0 && !hostOf(url).empty())
        return "https";
    if (text.rfind("http://", 0) == 0 && loopbackHost(hostOf(url)))
        return "http";
    return std::nullopt;
}

std::string joinUrl(std::string_view base, std::string_view path) {
    std::string url(base);
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    return url + "/" + std::string(path);
}

std::string requestTarget(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return "/";
    const auto slash = url.find_first_of("/?#", scheme + 3);
    if (slash == std::string_view::npos || url[slash] == '#')
        return "/";
    std::string target(url.substr(slash, url.find('#', slash) - slash));
    return target.front() == '?' ? "/" + target : target;
}

} // namespace parlovox::accountmanager
