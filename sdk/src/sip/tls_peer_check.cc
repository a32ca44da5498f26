/*
 * Hooks into OpenSSL so that outgoing connections of marked TLS contexts are verified by
 * verifyPeer. A context created while a Scope lives carries a pointer to its check; connections
 * made from it get their verify callback replaced, and the earlier callback still runs first.
 * verifyPeer asks the check which expected hosts lead to the peer's address and wants the server's
 * certificate to name one of them. Refusals are queued and reach the listeners through a timer on
 * the loop.
 */
#include "sip/tls_peer_check.hh"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>

#include <sofia-resolv/sres_record.h>
#include <sofia-sip/su_string.h>
// The cache header names a parameter "template", a keyword in C++.
#define template record_template
#include <sofia-resolv/sres_cache.h>
#undef template

#include "logging/log.hh"

namespace parlovox::sip {

namespace {

using VerifyCallback = int (*)(int, X509_STORE_CTX *);

// Set by Scope and read by contextCreated, which OpenSSL calls on the thread that creates the
// context. Contexts made meanwhile on other threads stay unmarked.
thread_local TlsPeerCheck *tCreating = nullptr;
int gContextIndex = -1;
// The TLS layer's own verification, which ours runs first.
std::atomic<VerifyCallback> gLayerCallback{nullptr};

bool sameAddress(const std::string &a, const std::string &b) {
    // Binary forms are compared, so "::1" equals "0:0:0:0:0:0:0:1". The family is taken from a
    // alone; a b of the other family fails to parse and gives false. IPv4 fills 4 of the 16 bytes
    // and the rest stay zero on both sides.
    unsigned char first[16] = {}, second[16] = {};
    const int family = a.find(':') == std::string::npos ? AF_INET : AF_INET6;
    return ::inet_pton(family, a.c_str(), first) == 1 && ::inet_pton(family, b.c_str(), second) == 1 &&
           std::equal(first, first + 16, second);
}

bool isNumericHost(const std::string &host) {
    unsigned char buffer[16];
    return ::inet_pton(AF_INET, host.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// A URI subjectAltName "sip:host" or "sips:host" names host too.
bool uriNames(X509 *certificate, const std::string &host) {
    // This is a decoded copy that has to be freed below. It is null when the certificate has no
    // such extension, and the loop is then skipped.
    auto *names = static_cast<GENERAL_NAMES *>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
    bool found = false;
    for (int i = 0; names && i < sk_GENERAL_NAME_num(names) && !found; ++i) {
        const GENERAL_NAME *name = sk_GENERAL_NAME_value(names, i);
        if (name->type != GEN_URI)
            continue;
        const std::string uri(reinterpret_cast<const char *>(ASN1_STRING_get0_data(name->d.uniformResourceIdentifier)),
                              static_cast<size_t>(ASN1_STRING_length(name->d.uniformResourceIdentifier)));
        found =
            su_casematch(uri.c_str(), ("sip:" + host).c_str()) || su_casematch(uri.c_str(), ("sips:" + host).c_str());
    }
    GENERAL_NAMES_free(names);
    return found;
}

bool certificateNames(X509 *certificate, const std::string &host) {
    if (isNumericHost(host) && X509_check_ip_asc(certificate, host.c_str(), 0) == 1)
        return true;
    // Names, and addresses written as DNS names, which older servers do.
    return X509_check_host(certificate, host.c_str(), host.size(), 0, nullptr) == 1 || uriNames(certificate, host);
}

// The address of the server at the other end of the connection.
std::string peerAddress(SSL *ssl) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int socket = SSL_get_fd(ssl);
    // An empty address makes hostsAt find no host: it does not parse as a number, and reaches()
    // turns it down.
    if (socket < 0 || ::getpeername(socket, reinterpret_cast<sockaddr *>(&peer), &length) != 0)
        return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in *>(&peer)->sin_addr, text, sizeof text);
    else if (peer.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6 *>(&peer)->sin6_addr, text, sizeof text);
    return text;
}

int verifyPeer(int ok, X509_STORE_CTX *store) {
    if (const VerifyCallback layer = gLayerCallback.load())
        ok = layer(ok, store);
    auto *ssl = static_cast<SSL *>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto *check = ssl ? static_cast<TlsPeerCheck *>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), gContextIndex)) : nullptr;
    // Connections of unmarked contexts, and those where this side is the server, keep the earlier
    // verdict.
    if (!check || SSL_is_server(ssl))
        return ok;
    const std::string address = peerAddress(ssl);
    const auto hosts = check->hostsAt(address);
    // Every host expected there hears of the refusal.
    auto refuse = [&](const std::string &reason) {
        for (const auto &host : hosts.empty() ? std::vector<std::string>{address} : hosts)
            check->refused(host, reason);
    };
    if (!ok) {
        refuse(X509_verify_cert_error_string(X509_STORE_CTX_get_error(store)));
        return 0;
    }
    // OpenSSL calls back for the certificates of the whole chain. Only depth 0 is the server's
    // own, so issuers pass here on the chain verdict alone.
    if (X509_STORE_CTX_get_error_depth(store) != 0)
        return ok;
    X509 *certificate = X509_STORE_CTX_get_current_cert(store);
    // One match is enough: with a.example and b.example both expected at this address, a
    // certificate for b.example passes.
    for (const auto &host : hosts)
        if (certificateNames(certificate, host))
            return 1;
    const std::string shown = hosts.empty() ? address : hosts.front();
    X509_STORE_CTX_set_error(store,
                             isNumericHost(shown) ? X509_V_ERR_IP_ADDRESS_MISMATCH : X509_V_ERR_HOSTNAME_MISMATCH);
    refuse(hosts.empty() ? "no server was expected at " + address : "certificate does not name " + shown);
    return 0;
}

void contextCreated(void *, void *, CRYPTO_EX_DATA *data, int index, long, void *) {
    if (tCreating)
        CRYPTO_set_ex_data(data, index, tCreating);
}

void connectionCreated(void *parent, void *, CRYPTO_EX_DATA *, int, long, void *) {
    auto *ssl = static_cast<SSL *>(parent);
    SSL_CTX *context = SSL_get_SSL_CTX(ssl);
    if (!context || !SSL_CTX_get_ex_data(context, gContextIndex))
        return;
    // A new connection starts with its context's callback, which is the layer's own. The
    // comparison keeps verifyPeer from being stored as the layer and then calling itself without
    // end.
    const VerifyCallback layer = SSL_get_verify_callback(ssl);
    if (layer && layer != &verifyPeer)
        gLayerCallback.store(layer);
    SSL_set_verify(ssl, SSL_get_verify_mode(ssl), &verifyPeer);
}

void install() {
    static std::once_flag once;
    // The indexes hold for the whole process, so later checks share them. OpenSSL runs these
    // callbacks only for objects created after the registration, hence the call from the
    // constructor.
    std::call_once(once, [] {
        gContextIndex = SSL_CTX_get_ex_new_index(0, nullptr, &contextCreated, nullptr, nullptr);
        SSL_get_ex_new_index(0, nullptr, &connectionCreated, nullptr, nullptr);
    });
}

} // namespace

TlsPeerCheck::TlsPeerCheck(su_root_t *root, sres_cache *resolverCache)
    : mTimer(su_timer_create(su_root_task(root), 0)), mResolverCache(resolverCache) {
    install();
}

TlsExpectation TlsPeerCheck::expect(const std::string &host) {
    return host.empty() ? TlsExpectation() : TlsExpectation(mExpected, host);
}

std::vector<std::string> TlsPeerCheck::hostsAt(const std::string &address) const {
    std::vector<std::string> hosts;
    // A host is listed once per living expectation. Dropping duplicates first saves the cache
    // lookups and lets a refusal name each host once.
    for (const auto &host : *mExpected)
        if (std::find(hosts.begin(), hosts.end(), host) == hosts.end() &&
            (isNumericHost(host) ? sameAddress(host, address) : reaches(host, address)))
            hosts.push_back(host);
    return hosts;
}

bool TlsPeerCheck::reaches(const std::string &name, const std::string &address) const {
    if (!mResolverCache || address.empty())
        return false;
    auto answers = [this](uint16_t type, const std::string &domain) {
        std::vector<std::string> found;
        sres_record_t **records = nullptr;
        const std::string rooted = domain.empty() || domain.back() == '.' ? domain : domain + ".";
        // Only the cache is read and no query is sent, so a name the resolver has not looked up
        // reaches no address.
        if (sres_cache_get(mResolverCache, type, rooted.c_str(), &records) <= 0 || !records)
            return found;
        for (sres_record_t **record = records; *record; ++record) {
            if ((*record)->sr_record->r_status != 0 || (*record)->sr_record->r_type != type)
                continue;
            char text[INET6_ADDRSTRLEN] = {};
            if (type == sres_type_a)
                ::inet_ntop(AF_INET, &(*record)->sr_a->a_addr, text, sizeof text);
            else if (type == sres_type_aaaa)
                ::inet_ntop(AF_INET6, &(*record)->sr_aaaa->aaaa_addr, text, sizeof text);
            else if (type == sres_type_srv && (*record)->sr_srv->srv_target)
                found.emplace_back((*record)->sr_srv->srv_target);
            if (*text)
                found.emplace_back(text);
        }
        // The texts were copied into found, so the records can be given back here.
        sres_cache_free_answers(mResolverCache, records);
        return found;
    };
    auto addressOf = [&](const std::string &host) {
        for (const uint16_t type : {sres_type_a, sres_type_aaaa})
            for (const auto &found : answers(type, host))
                if (sameAddress(found, address))
                    return true;
        return false;
    };
    if (addressOf(name))
        return true;
    // One step of SRV is followed: _sips._tcp.example.org may name sip1.example.org, whose cached
    // A and AAAA records are then compared with the address.
    for (const char *service : {"_sips._tcp.", "_sip._tcp."})
        for (const auto &target : answers(sres_type_srv, service + name))
            if (addressOf(target))
                return true;
    return false;
}

TlsPeerCheck::~TlsPeerCheck() {
    // Destroying the timer also drops a delivery still due, which would otherwise run with a
    // dangling pointer to this check.
    if (mTimer)
        su_timer_destroy(mTimer);
}

TlsPeerCheck::Scope::Scope(TlsPeerCheck &check) {
    tCreating = &check;
}

TlsPeerCheck::Scope::~Scope() {
    // Clears the pointer instead of restoring an earlier one, so scopes must not be nested on a
    // thread.
    tCreating = nullptr;
}

void TlsPeerCheck::addListener(TlsRefusalListener *listener) {
    mListeners.push_back(listener);
}

void TlsPeerCheck::removeListener(TlsRefusalListener *listener) {
    std::erase(mListeners, listener);
}

void TlsPeerCheck::refused(const std::string &host, const std::string &reason) {
    log(LogLevel::Warning, "sip", "TLS server for " + host + " refused: " + reason);
    mPending.emplace_back(host, reason);
    // Told from the loop, not from inside the transport that is failing the handshake.
    if (mTimer)
        su_timer_set_interval(mTimer, &TlsPeerCheck::deliver, reinterpret_cast<su_timer_arg_t *>(this), 0);
}

void TlsPeerCheck::deliver(su_root_magic_t *, su_timer_t *, su_timer_arg_t *arg) {
    auto *self = reinterpret_cast<TlsPeerCheck *>(arg);
    // The queue is taken out before any listener runs. A refusal added during the calls lands in
    // the emptied queue and sets the timer again, without disturbing this loop.
    auto pending = std::move(self->mPending);
    self->mPending.clear();
    for (const auto &[host, reason] : pending) {
        // A listener may go away while the others are told.
        const auto listeners = self->mListeners;
        // A listener removed meanwhile is skipped; one added meanwhile is told from the next
        // refusal on.
        for (auto *listener : listeners)
            if (std::find(self->mListeners.begin(), self->mListeners.end(), listener) != self->mListeners.end())
                listener->onTlsRefused(host, reason);
    }
}

} // namespace parlovox::sip
