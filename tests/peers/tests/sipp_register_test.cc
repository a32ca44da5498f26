#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/sip_probe.hh>
#include <testpeers/sipp.hh>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using testpeers::Kamailio;
using testpeers::Sipp;
using testpeers::Transport;

namespace {

const testpeers::SipUser Alice{"alice", "alice-secret"};
const testpeers::SipUser Bob{"bob", "bob-secret"};

std::string transportLabel(const testing::TestParamInfo<Transport> &info) {
    return std::string(testpeers::transportName(info.param));
}

Sipp::Options registration(const Kamailio &kamailio, Transport transport, const testpeers::SipUser &user) {
    Sipp::Options options;
    options.scenario = "register.xml";
    options.target = kamailio.address(transport);
    options.transport = transport;
    options.ca = kamailio.ca();
    options.service = user.name;
    options.authUser = user.name;
    options.authPassword = user.password;
    options.keys = {{"domain", kamailio.domain()}, {"expires", "300"}};
    return options;
}

} // namespace

class SippRegisterTest : public testing::TestWithParam<Transport> {
protected:
    Kamailio mKamailio{{.users = {Alice, Bob}}};
};

TEST_P(SippRegisterTest, registersWithDigestAuth) {
    const auto result = Sipp::run(registration(mKamailio, GetParam(), Alice));
    EXPECT_TRUE(result.success) << result.describe() << "\n--- kamailio ---\n" << mKamailio.log();
    EXPECT_NE(result.messages.find("SIP/2.0 401"), std::string::npos) << "no challenge was answered";
    EXPECT_NE(result.messages.find("Authorization: Digest"), std::string::npos);
    EXPECT_NE(result.messages.find("SIP/2.0 200"), std::string::npos);
    if (GetParam() != Transport::Udp) {
        // The registrar names the transport it received the REGISTER on (TLS even though sipp itself spoke TCP).
        EXPECT_NE(result.messages.find(";transport=" + std::string(testpeers::transportName(GetParam())) + "\""),
                  std::string::npos)
            << result.messages;
    }
}

// Each row of the injection file is one more device of alice; the last 200 lists every binding.
TEST_P(SippRegisterTest, registersOneContactPerInjectedRow) {
    auto options = registration(mKamailio, GetParam(), Alice);
    options.scenario = "register-devices.xml";
    options.injection = {{"alice-desk"}, {"alice-mobile"}};
    options.calls = 2;
    const auto result = Sipp::run(options);
    ASSERT_TRUE(result.success) << result.describe();
    const auto lastOk = result.messages.rfind("SIP/2.0 200 OK");
    ASSERT_NE(lastOk, std::string::npos);
    const std::string reply = result.messages.substr(lastOk);
    EXPECT_NE(reply.find("<sip:alice-desk@127.0.0.1"), std::string::npos) << reply;
    EXPECT_NE(reply.find("<sip:alice-mobile@127.0.0.1"), std::string::npos) << reply;
}

TEST_P(SippRegisterTest, refusesWrongCredentials) {
    const testpeers::SipUser wrongPassword{Alice.name, "not-the-password"};
    const testpeers::SipUser unknownUser{"mallory", Alice.password};
    for (const auto &credentials : {wrongPassword, unknownUser}) {
        auto options = registration(mKamailio, GetParam(), credentials);
        const auto result = Sipp::run(options);
        EXPECT_FALSE(result.success) << credentials.name << "\n" << result.describe();
        EXPECT_EQ(result.messages.find("SIP/2.0 200"), std::string::npos) << result.messages;
        // The second REGISTER, with credentials, is challenged again.
        EXPECT_NE(result.errors.find("401 Unauthorized"), std::string::npos) << result.describe();
    }
}

// The caller reaches the registrar over each transport; the callee registered over UDP. The MESSAGE and the call
// are relayed to the callee's contact, and after unregistering nobody is found any more.
TEST_P(SippRegisterTest, relaysMessageAndCallToARegisteredUser) {
    // The callee answers on the port it registered from.
    auto bobRegistration = registration(mKamailio, Transport::Udp, Bob);
    bobRegistration.localPort = testpeers::freePort();
    const auto registered = Sipp::run(bobRegistration);
    ASSERT_TRUE(registered.success) << registered.describe();

    Sipp::Options calleeOptions;
    calleeOptions.scenario = "callee.xml";
    calleeOptions.service = Bob.name;
    calleeOptions.localPort = bobRegistration.localPort;
    Sipp callee(calleeOptions);
    ASSERT_TRUE(callee.waitListening(10s)) << callee.wait().describe();

    auto callerOptions = registration(mKamailio, GetParam(), Alice);
    callerOptions.scenario = "caller.xml";
    callerOptions.keys["callee"] = Bob.name;
    const auto call = Sipp::run(callerOptions);
    EXPECT_TRUE(call.success) << call.describe() << "\n--- kamailio ---\n" << mKamailio.log();
    const auto answered = callee.wait();
    EXPECT_TRUE(answered.success) << answered.describe();
    EXPECT_NE(answered.messages.find("hello through the proxy"), std::string::npos);

    auto unregister = registration(mKamailio, Transport::Udp, Bob);
    unregister.scenario = "unregister.xml";
    const auto removed = Sipp::run(unregister);
    ASSERT_TRUE(removed.success) << removed.describe();
    // Unauthenticated on purpose: requests from other domains are relayed without a challenge.
    const auto reply = testpeers::sipRequest(
        Transport::Udp, Kamailio::Host, mKamailio.port(Transport::Udp),
        "MESSAGE sip:bob@" + mKamailio.domain() + " SIP/2.0\r\n" +
            "Via: SIP/2.0/UDP 127.0.0.1:{local_port};branch=z9hG4bKafter;rport\r\n" +
            "From: <sip:carol@elsewhere.test>;tag=after\r\nTo: <sip:bob@" + mKamailio.domain() + ">\r\n" +
            "Call-ID: after-unregister@127.0.0.1\r\nCSeq: 1 MESSAGE\r\nMax-Forwards: 70\r\n" +
            "Content-Type: text/plain\r\nContent-Length: 2\r\n\r\nhi",
        5s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(testpeers::sipStatus(*reply), 404) << *reply;
}

INSTANTIATE_TEST_SUITE_P(Transports, SippRegisterTest, testing::Values(Transport::Udp, Transport::Tcp, Transport::Tls),
                         transportLabel);

namespace {
// A UDP port on 127.0.0.1 held by this test, as another program would hold it.
class TakenPort {
public:
    TakenPort() : mSocket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (mSocket >= 0 && ::bind(mSocket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
            ::getsockname(mSocket, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
            mPort = ntohs(address.sin_port);
        }
    }
    ~TakenPort() { ::close(mSocket); }
    TakenPort(const TakenPort &) = delete;
    TakenPort &operator=(const TakenPort &) = delete;

    std::uint16_t port() const { return mPort; }

private:
    int mSocket;
    std::uint16_t mPort = 0;
};
} // namespace

// A media port found free may be taken before sipp binds it; sipp then ends at once, and is started again on ports
// picked afresh: a callee waiting for requests, and a run that ends on its own.
TEST(SippPorts, aTakenMediaPortIsPickedAgain) {
    TakenPort taken;
    ASSERT_NE(taken.port(), 0);
    Sipp::Options options;
    options.scenario = "direct-callee.xml";
    options.timeout = 5s;
    options.extraArguments = {"-mp", std::to_string(taken.port())};
    Sipp peer(options);
    EXPECT_TRUE(peer.waitListening(20s));
    peer.stop();
}

TEST(SippPorts, aRunWhoseMediaPortWasTakenIsStartedAgain) {
    Kamailio kamailio{{.users = {Alice}}};
    TakenPort taken;
    ASSERT_NE(taken.port(), 0);
    auto options = registration(kamailio, Transport::Udp, Alice);
    options.extraArguments = {"-mp", std::to_string(taken.port())};
    const auto result = Sipp::run(options);
    EXPECT_TRUE(result.success) << result.describe();
}
