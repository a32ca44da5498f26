#pragma once

#include <memory>
#include <string>
#include <vector>

#include <sofia-sip/su_wait.h>

#include "sip/tls_expectation.hh"

struct sres_cache;

namespace parlovox::sip {

// Told when a TLS server of an outgoing connection was refused.
class TlsRefusalListener {
public:
    virtual ~TlsRefusalListener() = default;
    // host: the name or address the connection was made for; reason: why the server was not trusted.
    virtual void onTlsRefused(const std::string &host, const std::string &reason) = 0;
};

// Checks who the TLS servers of one stack are: besides the chain and dates the stack's TLS layer verifies, the
// certificate must name a host we meant to reach at the server's address, as a DNS name, an IP address or a
// sip/sips URI. The TLS layer itself matches DNS names only, so a registrar named by its IP address could never be
// trusted. Hosts are announced with expect(); a name reaches an address when the stack's resolver found it there
// (directly or through SRV). A server no announced host leads to is refused. A refusal is told to the listeners
// from the stack's loop, right after the failed handshake.
class TlsPeerCheck {
public:
    // resolverCache: the cache of the stack's resolver, where the answers for names are found.
    TlsPeerCheck(su_root_t *root, sres_cache *resolverCache);
    ~TlsPeerCheck();

    TlsPeerCheck(const TlsPeerCheck &) = delete;
    TlsPeerCheck &operator=(const TlsPeerCheck &) = delete;

    // The TLS contexts created on this thread while a scope lives are this check's (the stack's own).
    class Scope {
    public:
        explicit Scope(TlsPeerCheck &check);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

    void addListener(TlsRefusalListener *listener);
    void removeListener(TlsRefusalListener *listener);

    // A host (name or address) requests go to over TLS, expected for as long as the result lives.
    TlsExpectation expect(const std::string &host);

    // Called from the verification of a handshake of ours: the hosts expected at address.
    std::vector<std::string> hostsAt(const std::string &address) const;
    void refused(const std::string &host, const std::string &reason);

private:
    static void deliver(su_root_magic_t *, su_timer_t *, su_timer_arg_t *arg);

    bool reaches(const std::string &name, const std::string &address) const;

    su_timer_t *mTimer = nullptr;
    sres_cache *mResolverCache = nullptr;
    std::shared_ptr<std::vector<std::string>> mExpected = std::make_shared<std::vector<std::string>>();
    std::vector<TlsRefusalListener *> mListeners;
    std::vector<std::pair<std::string, std::string>> mPending;
};

} // namespace parlovox::sip
