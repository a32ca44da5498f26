/*
 * Runs Kamailio as a test registrar and checks its certificates, its log of registrations, its
 * transports, its shutdown and how it fails on bad input. The helpers build raw SIP requests,
 * shake hands through a TlsBridge and examine certificates with OpenSSL. Each test constructs its
 * own Kamailio with its own options, so no server is shared between tests. Many assertions append
 * the server's log or the reply, which is where to look first when one fails.
 */
#include <testpeers/errors.hh>
#include <testpeers/kamailio.hh>
#include <testpeers/sip_probe.hh>
#include <testpeers/tls_bridge.hh>
#include <testpeers/wait.hh>

#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using testpeers::Kamailio;
using testpeers::readFile;
using testpeers::Transport;

namespace {

// Every transport but UDP is written as TCP in the Via header. The {local_port} marker is not
// replaced here but goes to sipRequest() as it is. The empty line after Content-Length: 0 ends the
// message, which a stream transport needs to find its end.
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
    // The bridge dials the server only once a client has connected, so this plain connection is
    // what sets off the handshake; nothing needs to be sent on it.
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    // An error ends the wait too, so a refused handshake fails at once instead of after ten
    // seconds.
    const bool handshook =
        connected && testpeers::waitUntil([&] { return bridge.handshakes() > 0 || !bridge.errors().empty(); }, 10s) &&
        bridge.handshakes() == 1;
    ::close(fd);
    // Checked here, while the bridge still exists, so that its error text appears in the test
    // output.
    EXPECT_EQ(bridge.errors(), "");
    return handshook;
}

// Returns null when the file cannot be opened or holds no PEM certificate, so callers must check
// before use.
std::unique_ptr<X509, decltype(&X509_free)> readCertificate(const std::filesystem::path &path) {
    std::unique_ptr<X509, decltype(&X509_free)> certificate(nullptr, &X509_free);
    if (FILE *file = std::fopen(path.c_str(), "r")) {
        certificate.reset(PEM_read_X509(file, nullptr, nullptr, nullptr));
        std::fclose(file);
    }
    return certificate;
}

// True when the CA's certificate vouches for certificate.
bool signedBy(X509 *certificate, X509 *ca) {
    // The store holds nothing but the given CA, so verification can succeed only through it. The
    // context refers to the store and is declared after it, which makes it the first to be freed.
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> store(X509_STORE_new(), &X509_STORE_free);
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> context(X509_STORE_CTX_new(), &X509_STORE_CTX_free);
    return X509_STORE_add_cert(store.get(), ca) == 1 &&
           X509_STORE_CTX_init(context.get(), store.get(), certificate, nullptr) == 1 &&
           X509_verify_cert(context.get()) == 1;
}

// The length of the authorization text feeds both the branch and the CSeq: an empty one gives
// z9hG4bK-reg0 and CSeq 1. Requests with and without credentials therefore differ, and the second
// is not taken for a repeat of the first. The argument must be empty or whole header lines ending
// in CRLF.
std::string registerRequest(const std::string &authorization) {
    return "REGISTER sip:quilbex7.test SIP/2.0\r\n"
           "Via: SIP/2.0/UDP 127.0.0.1:{local_port};branch=z9hG4bK-reg" +
           std::to_string(authorization.size()) +
           ";rport\r\n"
           "From: <sip:alice@quilbex7.test>;tag=regtest\r\nTo: <sip:alice@quilbex7.test>\r\n"
           "Call-ID: regtest@127.0.0.1\r\nCSeq: " +
           std::to_string(1 + authorization.size()) +
           " REGISTER\r\nContact: <sip:alice@127.0.0.1:{local_port}>\r\nMax-Forwards: 70\r\n" + authorization +
           "Content-Length: 0\r\n\r\n";
}

// Counts matches that do not overlap, since the search resumes behind each one: "aa" occurs twice
// in "aaaa". The part must not be empty, or the search would never advance.
std::size_t occurrences(const std::string &text, const std::string &part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace

// A client that reaches the registrar by a name of its hosts file checks that the certificate gives that name.
TEST(KamailioTest, presentsACertificateNamingTheHostsAskedFor) {
    Kamailio kamailio({.users = {{"alice", "secret"}},
                       .transports = {Transport::Tls},
                       .domain = "sip.quilbex7.org",
                       .tlsNames = {"sip.quilbex7.org"}});
    const auto certificate = readCertificate(kamailio.tlsCredentials().certificate);
    const auto ca = readCertificate(kamailio.ca()->caCertificate());
    ASSERT_TRUE(certificate && ca);
    // X509_check_host returns 1 for a match, 0 for none and a negative value on error, so both
    // checks compare with 1 and not with true.
    EXPECT_EQ(X509_check_host(certificate.get(), "sip.quilbex7.org", 0, 0, nullptr), 1);
    EXPECT_EQ(X509_check_ip_asc(certificate.get(), "127.0.0.1", 0), 1);
    EXPECT_NE(X509_check_host(certificate.get(), "other.quilbex7.org", 0, 0, nullptr), 1);
    EXPECT_TRUE(signedBy(certificate.get(), ca.get()));
    EXPECT_NE(readFile(kamailio.configFile()).find(kamailio.tlsCredentials().certificate.string()), std::string::npos);
    EXPECT_TRUE(tlsHandshakeSucceeds(kamailio)) << kamailio.log();
    // The space fails the character check in issueServer(), which throws before openssl is run.
    EXPECT_THROW(kamailio.ca()->issueServer({"bad name"}), std::invalid_argument);
}

// Every REGISTER is logged once, telling whether it carried credentials, so a test can count the attempts.
TEST(KamailioTest, logsEachRegisterWithOrWithoutCredentials) {
    Kamailio kamailio({.users = {{"alice", "secret"}}, .transports = {Transport::Udp}});
    const auto port = kamailio.port(Transport::Udp);
    // The nonce and response are made up, so the request carries credentials that cannot be
    // accepted. Both rounds of the loop therefore expect 401, and only the log tells them apart.
    const std::string wrongCredentials = "Authorization: Digest username=\"alice\", realm=\"quilbex7.test\", "
                                         "nonce=\"x\", uri=\"sip:quilbex7.test\", response=\"0\"\r\n";
    for (const auto &authorization : {std::string(), wrongCredentials}) {
        const auto reply =
            testpeers::sipRequest(Transport::Udp, Kamailio::Host, port, registerRequest(authorization), 5s);
        ASSERT_TRUE(reply) << kamailio.log();
        EXPECT_EQ(testpeers::sipStatus(*reply), 401) << *reply;
    }
    // The log may lag behind the reply, so the test waits for the line of the second request
    // before counting. Exactly one of each shows that no request was logged twice or under the
    // wrong heading.
    ASSERT_TRUE(testpeers::waitUntil(
        [&] { return kamailio.log().find("REGISTER from alice with credentials") != std::string::npos; }, 5s));
    EXPECT_EQ(occurrences(kamailio.log(), "REGISTER from alice without credentials"), 1u) << kamailio.log();
    EXPECT_EQ(occurrences(kamailio.log(), "REGISTER from alice with credentials"), 1u) << kamailio.log();
}

TEST(KamailioTest, startsOnAllTransportsAndStopsLeavingNoProcess) {
    // Lives outside the block so that the process group can be looked up after the registrar has
    // been destroyed.
    pid_t pid = -1;
    {
        Kamailio kamailio({.users = {{"alice", "secret"}}});
        pid = kamailio.pid();
        // UDP and TCP share one port number, while TLS, which also runs over TCP, needs another.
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
        // Shows that the group has members while the server runs; without this the check after the
        // block would also pass for a wrong pid.
        EXPECT_FALSE(testpeers::processGroupMembers(pid).empty());
    }
    EXPECT_TRUE(testpeers::processGroupMembers(pid).empty());
}

TEST(KamailioTest, servesOnlyTheTransportsAskedFor) {
    Kamailio kamailio({.users = {{"alice", "secret"}}, .transports = {Transport::Udp}});
    EXPECT_TRUE(kamailio.serves(Transport::Udp));
    EXPECT_FALSE(kamailio.serves(Transport::Tls));
    // Asking for the port of a transport that is not served is a caller's mistake and throws, so
    // serves() is the way to find out. Without TLS there is no CA either, and ca() is null.
    EXPECT_THROW(kamailio.port(Transport::Tcp), std::logic_error);
    EXPECT_EQ(kamailio.ca(), nullptr);
    const auto port = kamailio.port(Transport::Udp);
    // TCP is tried on the UDP port, the number both would share if both were served. No reply is
    // expected, so the timeout is short.
    EXPECT_FALSE(testpeers::sipRequest(Transport::Tcp, Kamailio::Host, port, options(Transport::Tcp, port), 1s));
}

TEST(KamailioTest, brokenConfigurationFailsWithItsLog) {
    try {
        // The added line names a module that does not exist, so the server has to give up while
        // reading its configuration.
        Kamailio kamailio({.users = {{"alice", "secret"}}, .extraConfig = "modparam(\"no_such_module\", \"x\", 1)\n"});
        // Reached only if the constructor did not throw. FAIL() records the failure and returns,
        // so the handler below cannot swallow it.
        FAIL() << "kamailio started with a broken configuration";
    } catch (const testpeers::StartError &error) {
        // The reason must speak of an exit, which tells this case from a start that ran out of
        // time.
        EXPECT_NE(error.reason().find("exited"), std::string::npos) << error.reason();
        EXPECT_NE(error.log().find("no_such_module"), std::string::npos) << error.log();
        // what() includes the log, so an uncaught StartError still shows why the server did not
        // start.
        EXPECT_NE(std::string(error.what()).find(error.log()), std::string::npos);
    }
}

TEST(KamailioTest, refusesUsersThatCannotBeWrittenIntoItsConfiguration) {
    // A double quote in a password and a space in a user name are refused with invalid_argument,
    // not StartError, which separates bad options from a server that failed to start.
    EXPECT_THROW(Kamailio({.users = {{"alice", "se\"cret"}}}), std::invalid_argument);
    EXPECT_THROW(Kamailio({.users = {{"al ice", "secret"}}}), std::invalid_argument);
}
