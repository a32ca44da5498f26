#pragma once

#include <string>
#include <vector>

#include <sofia-sip/nua.h>

namespace parlovox::focus {

// The proxy in front of the focus: it authenticates the users of its domain, so the From of a request it relays
// names who sent it. A request that reaches the focus another way may claim anyone.
class ProxyTrust {
public:
    // proxy: "sip:host[:port][;transport=...]"; empty: no proxy stands in front, every From is taken as written.
    explicit ProxyTrust(const std::string &proxy);

    bool enabled() const { return mEnabled; }
    // The request nua is handling now came from the proxy (always true when none is set). Datagrams must come from
    // its port; a connection the proxy opened has a port of the system's choosing, so only its host counts.
    bool vouchesForCurrentRequest(nua_t *nua) const;

private:
    bool mEnabled = false;
    // Numeric addresses of the proxy's host.
    std::vector<std::string> mHosts;
    std::string mPort;
};

} // namespace parlovox::focus
