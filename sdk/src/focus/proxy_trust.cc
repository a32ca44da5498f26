/*
 * Decides whether the request being handled came from the configured proxy, by comparing its
 * source address with the addresses the proxy's host resolves to. The constructor does the lookup
 * once and keeps numeric hosts and a port; vouchesForCurrentRequest puts the packet's source into
 * the same numeric form and compares strings. With no proxy configured the check passes
 * everything, while a proxy that cannot be read or resolved leaves the host list empty and so
 * refuses everything.
 */
#include "focus/proxy_trust.hh"

#include <algorithm>
#include <optional>

#include <netdb.h>
#include <sys/socket.h>

#include <sofia-sip/msg_addr.h>
#include <sofia-sip/sres_sip.h>
#include <sofia-sip/su_alloc.h>
#include <sofia-sip/url.h>

#include "focus/log_domain.hh"
#include "logging/log.hh"

namespace parlovox::focus {

namespace {

struct Numeric {
    std::string host;
    std::string port;
};

// Numeric flags keep this free of name lookups and give both sides of the comparison the same
// spelling.
std::optional<Numeric> numericOf(const sockaddr *address, socklen_t length) {
    char host[NI_MAXHOST];
    char port[NI_MAXSERV];
    if (!address ||
        getnameinfo(address, length, host, sizeof host, port, sizeof port, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return std::nullopt;
    return Numeric{host, port};
}

} // namespace

ProxyTrust::ProxyTrust(const std::string &proxy) {
    if (proxy.empty())
        return;
    // From here on only the proxy vouches: one we cannot find vouches for nobody, rather than everyone.
    mEnabled = true;
    // Copied onto the heap, so every way out has to free it, and only after the last use of its
    // host and port.
    url_t *url = url_hdup(nullptr, URL_STRING_MAKE(proxy.c_str())->us_url);
    if (!url || !url->url_host) {
        su_free(nullptr, url);
        log(LogLevel::Error, LogDomain, "the proxy " + proxy + " cannot be read: chat requests will be refused");
        return;
    }
    const bool secure = url->url_type == url_sips;
    mPort = url->url_port && *url->url_port ? url->url_port : (secure ? "5061" : "5060");
    addrinfo hints{};
    // With no socket type set, getaddrinfo may list each address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(url->url_host, nullptr, &hints, &found) == 0) {
        for (const addrinfo *each = found; each; each = each->ai_next)
            if (auto numeric = numericOf(each->ai_addr, each->ai_addrlen))
                mHosts.push_back(numeric->host);
        freeaddrinfo(found);
    }
    if (mHosts.empty())
        log(LogLevel::Error, LogDomain, "the proxy " + proxy + " has no address: chat requests will be refused");
    su_free(nullptr, url);
}

bool ProxyTrust::vouchesForCurrentRequest(nua_t *nua) const {
    if (!enabled())
        return true;
    // Without a current request or a source address there is nothing to compare, and the answer is
    // no.
    msg_t *request = nua ? nua_current_request(nua) : nullptr;
    const addrinfo *source = request ? msg_addrinfo(request) : nullptr;
    const auto numeric = source ? numericOf(source->ai_addr, source->ai_addrlen) : std::nullopt;
    if (!numeric || std::find(mHosts.begin(), mHosts.end(), numeric->host) == mHosts.end())
        return false;
    // With the proxy on port 5060, a datagram from its host passes from port 5060 and fails from
    // 40000, while a TCP connection from 40000 passes.
    return source->ai_protocol != TPPROTO_UDP || numeric->port == mPort;
}

} // namespace parlovox::focus
