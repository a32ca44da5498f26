/*
 * Works out the local address a peer host would see, using one map for resolved peers and one for
 * chosen local addresses. forHost drains the kernel's notices before it trusts either map, then
 * resolves the host as a literal, from the resolver cache or through the system, and has the
 * kernel pick a source address. A specific bind address bypasses all of this. No lock is taken, so
 * calls on one object must not overlap.
 */
#include "sip/local_addresses.hh"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <sofia-resolv/sres_record.h>
// The cache header names a parameter "template", a keyword in C++.
#define template record_template
#include <sofia-resolv/sres_cache.h>
#undef template

namespace parlovox::sip {

namespace {

// A conference server meets many media peers: past this many hosts, what is kept starts over.
constexpr std::size_t MostHostsKept = 256;

bool isWildcard(const std::string &address) {
    return address.empty() || address == "*" || address == "0.0.0.0" || address == "::";
}

// Reads a numeric address without any lookup; "[::1]" is read as "::1". With ipv6 false an IPv6
// literal gives nothing, just as a name does.
std::optional<sockaddr_storage> literal(std::string host, bool ipv6) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    sockaddr_storage where{};
    auto &v4 = reinterpret_cast<sockaddr_in &>(where);
    if (::inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        return where;
    }
    auto &v6 = reinterpret_cast<sockaddr_in6 &>(where);
    if (ipv6 && ::inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        return where;
    }
    return std::nullopt;
}

// The source address the kernel picks for peer; empty when there is no route.
std::string routeTowards(const sockaddr_storage &peer) {
    sockaddr_storage target = peer;
    const bool v6 = target.ss_family == AF_INET6;
    // Connecting a UDP socket sends nothing; the port only has to be one.
    if (v6)
        reinterpret_cast<sockaddr_in6 &>(target).sin6_port = htons(9);
    else
        reinterpret_cast<sockaddr_in &>(target).sin_port = htons(9);
    const socklen_t length = v6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    const int probe = ::socket(target.ss_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return {};
    sockaddr_storage mine{};
    socklen_t mineLength = sizeof mine;
    std::string local;
    char text[INET6_ADDRSTRLEN];
    // connect fails when no route exists, which leaves the result empty. On success it has fixed
    // the socket's source address, and getsockname reads that back.
    if (::connect(probe, reinterpret_cast<const sockaddr *>(&target), length) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr *>(&mine), &mineLength) == 0) {
        const void *address = v6 ? static_cast<const void *>(&reinterpret_cast<sockaddr_in6 &>(mine).sin6_addr)
                                 : static_cast<const void *>(&reinterpret_cast<sockaddr_in &>(mine).sin_addr);
        if (::inet_ntop(target.ss_family, address, text, sizeof text))
            local = text;
    }
    ::close(probe);
    return local;
}

} // namespace

LocalAddresses::LocalAddresses(std::string bindAddress, bool ipv6, sres_cache *names)
    : mBindAddress(std::move(bindAddress)), mIpv6(ipv6), mNames(names) {
    mWatch = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    sockaddr_nl groups{};
    groups.nl_family = AF_NETLINK;
    // Both kinds of notice are needed in both families: a new address or a changed route can each
    // alter the source the kernel picks.
    groups.nl_groups = RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (mWatch >= 0 && ::bind(mWatch, reinterpret_cast<sockaddr *>(&groups), sizeof groups) != 0) {
        ::close(mWatch);
        // The object still works without notices; forHost then asks for the route on each call.
        mWatch = -1;
    }
}

LocalAddresses::~LocalAddresses() {
    if (mWatch >= 0)
        ::close(mWatch);
}

std::string LocalAddresses::forHost(const std::string &host) {
    if (!isWildcard(mBindAddress))
        return mBindAddress;
    // This must come before the lookup in mChosen, or an address chosen on the previous network
    // would be returned once more.
    if (networkChanged()) {
        mChosen.clear();
        // Only failed lookups are forgotten, since a name may resolve on the new network. Resolved
        // peers stay, and just their routes are chosen again.
        std::erase_if(mPeers, [](const auto &peer) { return !peer.second; });
    }
    if (const auto known = mChosen.find(host); known != mChosen.end())
        return known->second;
    const auto peer = peerOf(host);
    std::string local = peer ? routeTowards(*peer) : std::string();
    // With no peer or no route, loopback stands in so that the caller gets an address. It is the
    // IPv6 one only when the peer is known to be IPv6.
    if (local.empty())
        local = peer && peer->ss_family == AF_INET6 ? "::1" : "127.0.0.1";
    // Without the kernel's notices a kept route could outlive the network it was chosen on.
    if (mWatch >= 0) {
        if (mChosen.size() >= MostHostsKept)
            mChosen.clear();
        // The loopback fallback is kept as well, so an unreachable host is not probed again until
        // a notice arrives.
        mChosen.emplace(host, local);
    }
    return local;
}

bool LocalAddresses::networkChanged() {
    if (mWatch < 0)
        return false;
    bool changed = false;
    char notice[8192];
    for (;;) {
        const auto size = ::recv(mWatch, notice, sizeof notice, MSG_DONTWAIT);
        // The content of a notice is not read; its arrival is enough. ENOBUFS means the kernel
        // dropped some, which also proves a change. The loop goes on until the queue is empty, so
        // one burst causes one reset.
        if (size > 0 || (size < 0 && errno == ENOBUFS)) {
            changed = true;
            continue;
        }
        if (size < 0 && errno == EINTR)
            continue;
        return changed;
    }
}

std::optional<sockaddr_storage> LocalAddresses::peerOf(const std::string &host) {
    // A stored empty value is an answer too: it keeps an unresolvable name from costing another
    // lookup on every call.
    if (const auto known = mPeers.find(host); known != mPeers.end())
        return known->second;
    auto peer = literal(host, mIpv6);
    // A colon or bracket marks an IPv6 literal. When literal() refuses one, for example because
    // IPv6 is off, it must not be sent to a resolver as a name.
    const bool name = !host.empty() && host.find(':') == std::string::npos && host.front() != '[';
    if (!peer && name) {
        peer = fromResolverCache(host);
        // Last resort, because getaddrinfo may block on the network; the result is kept below
        // whether it succeeded or not.
        if (!peer)
            peer = fromSystemResolver(host);
    }
    if (mPeers.size() >= MostHostsKept)
        mPeers.clear();
    mPeers.emplace(host, peer);
    return peer;
}

// A name of the hosts file, or one the stack's resolver already asked DNS about: no wait either way.
std::optional<sockaddr_storage> LocalAddresses::fromResolverCache(const std::string &host) const {
    if (!mNames)
        return std::nullopt;
    std::string lower = host;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // A name with addresses of both families is reached over IPv4; IPv6 where it is all.
    for (const uint16_t type : {sres_type_a, sres_type_aaaa}) {
        if (type == sres_type_aaaa && !mIpv6)
            break;
        for (const auto &spelling : {host, lower}) {
            // The cache is asked for rooted names, so "host" becomes "host.". Calling back() needs
            // a non-empty spelling, which peerOf ensures.
            const std::string rooted = spelling.back() == '.' ? spelling : spelling + ".";
            sres_record_t **answers = nullptr;
            if (sres_cache_get(mNames, type, rooted.c_str(), &answers) <= 0 || !answers)
                continue;
            std::optional<sockaddr_storage> found;
            for (sres_record_t **answer = answers; *answer && !found; ++answer) {
                const sres_common_t &common = (*answer)->sr_record[0];
                // A record with an error status or of another type holds no address to use, so the
                // scan moves on to the next.
                if (common.r_status != 0 || common.r_type != type)
                    continue;
                sockaddr_storage where{};
                if (type == sres_type_a) {
                    auto &v4 = reinterpret_cast<sockaddr_in &>(where);
                    v4.sin_family = AF_INET;
                    v4.sin_addr = (*answer)->sr_a->a_addr;
                } else {
                    auto &v6 = reinterpret_cast<sockaddr_in6 &>(where);
                    v6.sin6_family = AF_INET6;
                    std::memcpy(&v6.sin6_addr, &(*answer)->sr_aaaa->aaaa_addr, sizeof v6.sin6_addr);
                }
                found = where;
            }
            // The address was copied into found by value, so the answers can be released on both
            // the hit and the miss path.
            sres_cache_free_answers(mNames, answers);
            if (found)
                return found;
        }
    }
    return std::nullopt;
}

// A name met for the first time that the stack's resolver has not looked up yet.
std::optional<sockaddr_storage> LocalAddresses::fromSystemResolver(const std::string &host) const {
    addrinfo hints{};
    hints.ai_family = mIpv6 ? AF_UNSPEC : AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    const addrinfo *peer = found;
    // Takes the first IPv4 result, the same preference as in fromResolverCache, and otherwise
    // stays with the head of the list.
    for (const addrinfo *candidate = found; candidate; candidate = candidate->ai_next)
        if (candidate->ai_family == AF_INET) {
            peer = candidate;
            break;
        }
    sockaddr_storage where{};
    // The copy must precede freeaddrinfo, which releases the memory that peer points into.
    std::memcpy(&where, peer->ai_addr, std::min<std::size_t>(peer->ai_addrlen, sizeof where));
    ::freeaddrinfo(found);
    return where;
}

} // namespace parlovox::sip
