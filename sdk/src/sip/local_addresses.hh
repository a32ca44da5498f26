#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include <sys/socket.h>

struct sres_cache;

namespace parlovox::sip {

// Our address as each peer host sees it, for Contact headers and session descriptions: the bound address, or the one
// the route to the host leaves from. A host's address is looked up once (the stack's resolver answers first: the
// hosts file and what DNS told it) and its route chosen once; routes are chosen again when the kernel reports an
// address or a route that came or went. So a request's road neither waits on a resolver nor opens a socket once
// its host was met.
class LocalAddresses {
public:
    // names: the stack's resolver cache, may be null. ipv6: peers may be reached over IPv6.
    LocalAddresses(std::string bindAddress, bool ipv6, sres_cache *names);
    ~LocalAddresses();

    LocalAddresses(const LocalAddresses &) = delete;
    LocalAddresses &operator=(const LocalAddresses &) = delete;

    std::string forHost(const std::string &host);

private:
    // Drains the kernel's notices; true when any came (or were too many to keep).
    bool networkChanged();
    std::optional<sockaddr_storage> peerOf(const std::string &host);
    std::optional<sockaddr_storage> fromResolverCache(const std::string &host) const;
    std::optional<sockaddr_storage> fromSystemResolver(const std::string &host) const;

    std::string mBindAddress;
    bool mIpv6 = false;
    sres_cache *mNames = nullptr;
    // The kernel's route and address notices; -1 when they cannot be had, and then no route is kept.
    int mWatch = -1;
    // Host -> its address (none: it could not be resolved, until the network changes).
    std::unordered_map<std::string, std::optional<sockaddr_storage>> mPeers;
    // Host -> our address towards it.
    std::unordered_map<std::string, std::string> mChosen;
};

} // namespace parlovox::sip
