#pragma once

#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/test_ca.hh>
#include <testpeers/transport.hh>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testpeers {

enum class DigestAlgorithm { Md5, Sha256 };

struct SipUser {
    std::string name;
    std::string password;
};

// Kamailio as registrar and proxy on 127.0.0.1: location kept in memory, digest authentication of REGISTER and
// of INVITE/MESSAGE/SUBSCRIBE/PUBLISH from its own users, requests for registered users relayed to their
// contacts. UDP and TCP share one port; TLS has its own. Ready when the constructor returns, stopped with the
// object.
class Kamailio {
public:
    struct Options {
        std::vector<SipUser> users{};
        // One instance challenges with one algorithm; start a second instance to test the other.
        DigestAlgorithm algorithm = DigestAlgorithm::Md5;
        std::vector<Transport> transports{Transport::Udp, Transport::Tcp, Transport::Tls};
        // Served domain and digest realm. 127.0.0.1 with one of the instance's ports is served as well.
        std::string domain = "quilbex7.test";
        // Signs the TLS server certificate; one is made in the run folder when empty.
        std::shared_ptr<const TestCa> ca{};
        // Host names the TLS server certificate gives besides 127.0.0.1 and localhost, such as a domain a client
        // reaches through its hosts file; empty: the CA's own server certificate.
        std::vector<std::string> tlsNames{};
        // kamailio.cfg text placed after the module parameters, before the routing blocks.
        std::string extraConfig{};
        // Also a presence agent (RFC 3856/3903): PUBLISH and SUBSCRIBE for presence are handled here, with the
        // presence modules and their tables in the run folder.
        bool presence = false;
        // Also listens on [::1], on the same ports, and relays to IPv6 contacts.
        bool ipv6 = false;
        // Where the configuration, pid file and log go; empty: a temporary folder removed with the object.
        std::filesystem::path runDirectory{};
        std::chrono::milliseconds startTimeout{20000};
    };

    // Throws StartError with kamailio's log when it exits or is not answering within startTimeout.
    explicit Kamailio(Options options);
    ~Kamailio();

    Kamailio(const Kamailio &) = delete;
    Kamailio &operator=(const Kamailio &) = delete;

    static constexpr const char *Host = "127.0.0.1";

    bool serves(Transport transport) const { return mPorts.count(transport) != 0; }
    // Throws std::logic_error for a transport this instance was not asked for.
    std::uint16_t port(Transport transport) const;
    // "127.0.0.1:port"
    std::string address(Transport transport) const;
    // "sip:127.0.0.1:port;transport=tls", for an outbound proxy setting.
    std::string proxyUri(Transport transport) const;
    // "sip:[::1]:port;transport=udp"; only with Options::ipv6.
    std::string ipv6ProxyUri(Transport transport) const;

    const std::string &domain() const { return mOptions.domain; }
    const std::string &realm() const { return mOptions.domain; }
    DigestAlgorithm algorithm() const { return mOptions.algorithm; }
    // The CA behind the TLS certificate; nullptr when TLS is off.
    std::shared_ptr<const TestCa> ca() const { return mCa; }
    // The certificate and key the TLS listener presents; empty paths when TLS is off.
    const TestCa::Credentials &tlsCredentials() const { return mTlsCredentials; }

    const std::filesystem::path &runDirectory() const { return mRunDirectory; }
    std::filesystem::path configFile() const { return mRunDirectory / "kamailio.cfg"; }
    std::filesystem::path logFile() const { return mRunDirectory / "kamailio.log"; }
    std::string log() const;
    pid_t pid() const;

    void stop();

private:
    std::string renderConfig() const;
    void waitReady();

    Options mOptions;
    std::optional<TempDir> mTempDir;
    std::filesystem::path mRunDirectory;
    std::shared_ptr<const TestCa> mCa;
    TestCa::Credentials mTlsCredentials;
    std::map<Transport, std::uint16_t> mPorts;
    std::unique_ptr<Process> mProcess;
};

} // namespace testpeers
