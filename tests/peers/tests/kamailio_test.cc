#include <testpeers/errors.hh>
#include <testpeers/kamailio.hh>
#include <testpeers/sip_probe.hh>
#include <testpeers/tls_bridge.hh>
#include <testpeers/wait.hh>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using testpeers::Kamailio;
using testpeers::Transport;

namespace {

std::string options(Transport transport, std::uint16_t port) {
    const std::string proto = transport == Transport::Udp ? "UDP" : "TCP";
    return "OPTIONS sip:127.0.0.1:" + std::to_string(port) + " SIP/2.0\r\n" + "Via: SIP/2.0/" + proto +
           " 127.0.0.1:{local_port};branch=z9hG4bKkamtest;rport\r\n" +
           "From: <sip:test@127.0.0.1>;tag=kamtest\r\nTo: <sip:127.0.0.1>\r\n" +
           "Call-ID: kamtest@127.0.0.1\r\nCSeq: 1 OPTIONS\r\nMax-Forwards: 70\r\nContent-Length: 0\r\n\r\n";
}

// Connects through a bridge that verifies the server against the CA; true once the handshake succeeded.
bool tlsHandshakeSucceeds(const Kamailio &kamailio) {
    testpeers::TlsBridge bridge(Kamailio::Host, kamailio.port(Transport::Tls), kamailio.ca()->caCertificate());
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(bridge.port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    const bool handshook =
        connected && testpeers::waitUntil([&] { return bridge.handshakes() > 0 || !bridge.errors().empty(); }, 10s) &&
        bridge.handshakes() == 1;
    ::close(fd);
    EXPECT_EQ(bridge.errors(), "");
    return handshook;
}

} // namespace

TEST(KamailioTest, startsOnAllTransportsAndStopsLeavingNoProcess) {
    pid_t pid = -1;
    {
        Kamailio kamailio({.users = {{"alice", "secret"}}});
        pid = kamailio.pid();
        EXPECT_EQ(kamailio.port(Transport::Udp), kamailio.port(Transport::Tcp));
        EXPECT_NE(kamailio.port(Transport::Tls), kamailio.port(Transport::Udp));
        EXPECT_EQ(kamailio.proxyUri(Transport::Tls),
                  "sip:127.0.0.1:" + std::to_string(kamailio.port(Transport::Tls)) + ";transport=tls");

        for (Transport transport : {Transport::Udp, Transport::Tcp}) {
            const auto port = kamailio.port(transport);
            const auto reply = testpeers::sipRequest(transport, Kamailio::Host, port, options(transport, port), 5s);
            ASSERT_TRUE(reply) << testpeers::transportName(transport) << "\n" << kamailio.log();
            EXPECT_EQ(testpeers::sipStatus(*reply), 200) << *reply;
            EXPECT_EQ(testpeers::sipHeader(*reply, "Server"), "quilbex7-test-registrar");
        }
        EXPECT_TRUE(tlsHandshakeSucceeds(kamailio)) << kamailio.log();
        EXPECT_FALSE(testpeers::processGroupMembers(pid).empty());
    }
    EXPECT_TRUE(testpeers::processGroupMembers(pid).empty());
}

TEST(KamailioTest, servesOnlyTheTransportsAskedFor) {
    Kamailio kamailio({.users = {{"alice", "secret"}}, .transports = {Transport::Udp}});
    EXPECT_TRUE(kamailio.serves(Transport::Udp));
    EXPECT_FALSE(kamailio.serves(Transport::Tls));
    EXPECT_THROW(kamailio.port(Transport::Tcp), std::logic_error);
    EXPECT_EQ(kamailio.ca(), nullptr);
    const auto port = kamailio.port(Transport::Udp);
    EXPECT_FALSE(testpeers::sipRequest(Transport::Tcp, Kamailio::Host, port, options(Transport::Tcp, port), 1s));
}

TEST(KamailioTest, brokenConfigurationFailsWithItsLog) {
    try {
        Kamailio kamailio({.users = {{"alice", "secret"}}, .extraConfig = "modparam(\"no_such_module\", \"x\", 1)\n"});
        FAIL() << "kamailio started with a broken configuration";
    } catch (const testpeers::StartError &error) {
        EXPECT_NE(error.reason().find("exited"), std::string::npos) << error.reason();
        EXPECT_NE(error.log().find("no_such_module"), std::string::npos) << error.log();
        EXPECT_NE(std::string(error.what()).find(error.log()), std::string::npos);
    }
}

TEST(KamailioTest, refusesUsersThatCannotBeWrittenIntoItsConfiguration) {
    EXPECT_THROW(Kamailio({.users = {{"alice", "se\"cret"}}}), std::invalid_argument);
    EXPECT_THROW(Kamailio({.users = {{"al ice", "secret"}}}), std::invalid_argument);
}
