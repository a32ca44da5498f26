#include <gtest/gtest.h>

#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <testpeers/kamailio.hh>

#include "account/registration_fixture.hh"
#include "sip/hosts_file.hh"

// The DNS port sofia-sip's resolver asks on, a test hook of the library: a resolver pointed at a server of the
// test's own needs it, as resolv.conf names servers without ports.
extern "C" uint16_t _sres_default_port;

namespace parlovox::test {
namespace {

struct NamedRegistrar {
    const char *name;
    const char *host;
    // Lines of a private hosts file given to the engine; empty: the system's /etc/hosts.
    const char *hostsFile;
};

class RegistrarNamedInHostsFile : public RegistrationFixture, public ::testing::WithParamInterface<NamedRegistrar> {};

// The name comes from the hosts file, as the system resolves it: no DNS server is asked.
TEST_P(RegistrarNamedInHostsFile, registersOverEachTransport) {
    auto ca = std::make_shared<testpeers::TestCa>(folder.file("ca"));
    kamailio = std::make_unique<testpeers::Kamailio>(tlsOptions(
        ca, issueServerCertificate(*ca, folder.file("ca"), "registrar", std::string("DNS:") + GetParam().host)));
    std::string extra;
    if (*GetParam().hostsFile) {
        writeFile(folder.file("hosts"), GetParam().hostsFile);
        extra = "hosts_file=" + folder.file("hosts") + "\n";
    }
    startCore(extra);
    for (const auto transport : {testpeers::Transport::Udp, testpeers::Transport::Tcp, testpeers::Transport::Tls}) {
        SCOPED_TRACE(transportParameter(transport));
        auto account = addAccount("alice", "alice-secret-1", serverUri(transport, GetParam().host));
        ASSERT_TRUE(waitForState(account, RegistrationState::Ok, std::chrono::seconds(5)))
            << listener->registrations.back().message << describe();
        core->removeAccount(account);
        ASSERT_TRUE(waitForState(account, RegistrationState::Cleared));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, RegistrarNamedInHostsFile,
    ::testing::Values(NamedRegistrar{"localhost", "localhost", ""},
                      NamedRegistrar{
                          "privateName", "pbx.quilbex7.test",
                          "# a private hosts file\n::1 ip6-localhost\n127.0.0.1\tPBX.Quilbex7.test  pbx # here\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// A DNS server of the test on 127.0.0.1 that never answers: it only tells which names it was asked about.
class SilentDnsServer {
public:
    SilentDnsServer() {
        mSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (mSocket < 0 || ::bind(mSocket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::getsockname(mSocket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("cannot open the test's DNS socket");
        mPort = ntohs(address.sin_port);
    }
    ~SilentDnsServer() { ::close(mSocket); }
    SilentDnsServer(const SilentDnsServer &) = delete;
    SilentDnsServer &operator=(const SilentDnsServer &) = delete;

    uint16_t port() const { return mPort; }

    // The name of the next query that arrives within timeout.
    std::optional<std::string> nextQuestion(std::chrono::milliseconds timeout) {
        pollfd ready{mSocket, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(timeout.count())) != 1)
            return std::nullopt;
        unsigned char query[512];
        const auto size = ::recv(mSocket, query, sizeof query, 0);
        // The question's name follows the 12-byte header as length-prefixed labels.
        std::string name;
        for (ssize_t at = 12; at < size && query[at] != 0; at += query[at] + 1)
            name.append(reinterpret_cast<const char *>(query + at + 1),
                        std::min<std::size_t>(query[at], static_cast<std::size_t>(size - at - 1)))
                .push_back('.');
        return name;
    }

private:
    int mSocket = -1;
    uint16_t mPort = 0;
};

struct PortlessRegistrar {
    const char *name;
    // The registrar's address: a name without a port, perhaps with a transport.
    const char *server;
};

// A core that reads the test's hosts file and asks the test's DNS server.
class PrivateResolverFixture : public RegistrationFixture {
protected:
    void SetUp() override {
        writeFile(folder.file("hosts"), "127.0.0.1 localhost\n127.0.0.1 pbx.quilbex7.test\n");
        writeFile(folder.file("resolv.conf"), "nameserver 127.0.0.1\n");
        mDefaultPort = _sres_default_port;
        _sres_default_port = dns.port();
    }
    void TearDown() override {
        RegistrationFixture::TearDown();
        _sres_default_port = mDefaultPort;
    }

    // A registration attempt to server, with the test's hosts file and DNS server.
    std::shared_ptr<Account> registerAt(const std::string &server) {
        startCore("hosts_file=" + folder.file("hosts") + "\nresolv_conf=" + folder.file("resolv.conf") + "\n");
        auto params = core->createAccountParams();
        params->setIdentityAddress(Factory::get()->createAddress("sip:alice@pbx.quilbex7.test"));
        params->setServerAddress(Factory::get()->createAddress(server));
        auto account = core->createAccount(params);
        EXPECT_EQ(core->addAccount(account), 0);
        return account;
    }

    SilentDnsServer dns;

private:
    uint16_t mDefaultPort = 53;
};

class RegistrarNamedWithoutPort : public PrivateResolverFixture,
                                  public ::testing::WithParamInterface<PortlessRegistrar> {};

// A name of the hosts file is the system's answer: no NAPTR, SRV or address query reaches DNS, and the attempt ends
// (nothing listens on the default port here) instead of waiting on a resolver.
TEST_P(RegistrarNamedWithoutPort, isResolvedFromTheHostsFileWithoutAskingDns) {
    auto account = registerAt(GetParam().server);
    const bool ended = iterateUntil(
        core,
        [&] {
            return account->getState() == RegistrationState::Failed || account->getState() == RegistrationState::Ok;
        },
        std::chrono::seconds(10));
    // Whatever the stack asked would have arrived by now, on loopback.
    EXPECT_EQ(dns.nextQuestion(std::chrono::milliseconds(100)).value_or("nothing"), "nothing");
    EXPECT_TRUE(ended);
}

INSTANTIATE_TEST_SUITE_P(Names, RegistrarNamedWithoutPort,
                         ::testing::Values(PortlessRegistrar{"localhost", "sip:localhost"},
                                           PortlessRegistrar{"privateName", "sip:pbx.quilbex7.test"},
                                           PortlessRegistrar{"overTcp", "sip:pbx.quilbex7.test;transport=tcp"},
                                           PortlessRegistrar{"overTls", "sips:pbx.quilbex7.test"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A service line of the hosts file gives the port: a registrar named without one is reached there over TLS, its
// certificate checked against the name, and DNS is never asked. The line's letter case does not matter.
TEST_F(PrivateResolverFixture, reachesTheServicePortTheHostsFileGives) {
    auto options = kamailioOptions();
    options.transports = {testpeers::Transport::Tls};
    options.domain = "pbx.quilbex7.test";
    options.tlsNames = {"pbx.quilbex7.test"};
    kamailio = std::make_unique<testpeers::Kamailio>(options);
    writeFile(folder.file("hosts"), "127.0.0.1 _sips._tcp.PBX.quilbex7.test:" +
                                        std::to_string(kamailio->port(testpeers::Transport::Tls)) + "\n");
    startCore("hosts_file=" + folder.file("hosts") + "\nresolv_conf=" + folder.file("resolv.conf") + "\n");
    auto account = addAccount("alice", "alice-secret-1", "sip:pbx.quilbex7.test;transport=tls");
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok))
        << (listener->registrations.empty() ? std::string() : listener->registrations.back().message) << describe();
    EXPECT_EQ(dns.nextQuestion(std::chrono::milliseconds(100)).value_or("nothing"), "nothing");
}

struct ServiceLine {
    const char *name;
    const char *line;
    // The service the line places, with its host and port; empty: the name is ignored.
    const char *service;
    const char *host;
    uint16_t port;
};

class HostsFileServiceLine : public ::testing::TestWithParam<ServiceLine> {};

// Only a whole service name with a port from 1 to 65535 places a service; anything else is a name nobody asks for.
TEST_P(HostsFileServiceLine, placesAServiceOnlyWhenWellFormed) {
    const auto hosts = sip::HostsFile::parse(GetParam().line);
    if (!*GetParam().service) {
        EXPECT_TRUE(hosts.services().empty());
        EXPECT_TRUE(hosts.entries().empty());
        return;
    }
    ASSERT_EQ(hosts.services().size(), 1u);
    const auto &[name, where] = *hosts.services().begin();
    EXPECT_EQ(name, GetParam().service);
    EXPECT_EQ(where.target, GetParam().host);
    EXPECT_EQ(where.port, GetParam().port);
    ASSERT_EQ(hosts.entries().count(GetParam().host), 1u);
    EXPECT_EQ(hosts.entries().at(GetParam().host), std::vector<std::string>{"127.0.0.1"});
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HostsFileServiceLine,
    ::testing::Values(
        ServiceLine{"tls", "127.0.0.1 _sips._tcp.sip.quilbex7.org:35061", "_sips._tcp.sip.quilbex7.org",
                    "sip.quilbex7.org", 35061},
        ServiceLine{"highestPort", "127.0.0.1 _sip._udp.pbx:65535 # the last", "_sip._udp.pbx", "pbx", 65535},
        ServiceLine{"portZero", "127.0.0.1 _sips._tcp.pbx:0", "", "", 0},
        ServiceLine{"portTooHigh", "127.0.0.1 _sips._tcp.pbx:65536", "", "", 0},
        ServiceLine{"portNotANumber", "127.0.0.1 _sips._tcp.pbx:50x", "", "", 0},
        ServiceLine{"noPort", "127.0.0.1 _sips._tcp.pbx:", "", "", 0},
        ServiceLine{"noProtocol", "127.0.0.1 _sips.pbx:5061", "", "", 0},
        ServiceLine{"noHost", "127.0.0.1 _sips._tcp.:5061", "", "", 0},
        ServiceLine{"plainNameWithPort", "127.0.0.1 pbx:5061", "", "", 0},
        ServiceLine{"commentedOut", "# 127.0.0.1 _sips._tcp.pbx:5061", "", "", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// A name the hosts file does not know goes to DNS, NAPTR first: the test's server is the one asked.
TEST_F(PrivateResolverFixture, asksDnsForANameTheHostsFileDoesNotKnow) {
    registerAt("sip:registrar.quilbex7.test");
    std::optional<std::string> question;
    iterateUntil(
        core, [&] { return (question = dns.nextQuestion(std::chrono::milliseconds(0))).has_value(); },
        std::chrono::seconds(5));
    EXPECT_EQ(question, "registrar.quilbex7.test.");
}

} // namespace
} // namespace parlovox::test
