/*
 * Connects a core over TLS to a Kamailio whose certificate a CA made for the test has issued, and
 * checks which certificates the core accepts. Refused and accepted certificates are two tables,
 * each run through one test body: the certificate is issued first, then the server starts with it,
 * then the core, and the account comes last. Two more tests cover a root CA file that does not
 * exist and an account that sends a message without registering.
 */
#include <gtest/gtest.h>

#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>
#include <testpeers/test_ca.hh>

#include "account/registration_fixture.hh"

namespace parlovox::test {
namespace {

struct RefusedCertificate {
    const char *name;
    bool otherCa;                 // the core trusts a CA that did not sign the registrar's certificate
    const char *certificateNames; // what the registrar's certificate names
    const char *reason;           // in the failed registration's message
    // Rows that leave this out get a certificate that is still in date.
    bool expired = false;
};

class TlsRegistrarRefused : public RegistrationFixture, public ::testing::WithParamInterface<RefusedCertificate> {};

TEST_P(TlsRegistrarRefused, certificateThatDoesNotProveTheRegistrarFailsTheRegistration) {
    auto ca = std::make_shared<testpeers::TestCa>(folder.file("ca"));
    kamailio = std::make_unique<testpeers::Kamailio>(
        tlsOptions(ca, issueServerCertificate(*ca, folder.file("ca"), "registrar", GetParam().certificateNames,
                                              GetParam().expired)));
    // A refused handshake is reported at once, long before the transaction would time out.
    startCore("transaction_timeout_ms=30000\n");
    // The other CA gets a folder of its own, so its files do not replace those of the registrar's.
    // The core is restarted after the change and the account added only then, so that its first
    // handshake already meets the new trust store.
    if (GetParam().otherCa) {
        testpeers::TestCa stranger(folder.file("stranger"));
        core->setRootCa(stranger.caCertificate().string());
        core->stop();
        core->start();
    }
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Tls));
    // Five seconds against a transaction time-out of thirty: a failure that came from the time-out
    // would arrive too late to pass.
    ASSERT_TRUE(waitForState(account, RegistrationState::Failed, std::chrono::seconds(5))) << describe();
    EXPECT_EQ(account->getError(), Reason::IOError);
    EXPECT_FALSE(listener->saw(RegistrationState::Ok));
    // The prefix shows that the handshake was refused, not that the connection failed in some
    // other way; the row's own reason then tells which check refused it.
    EXPECT_NE(listener->registrations.back().message.find("TLS handshake refused: "), std::string::npos)
        << listener->registrations.back().message;
    EXPECT_NE(listener->registrations.back().message.find(GetParam().reason), std::string::npos)
        << listener->registrations.back().message;
}

INSTANTIATE_TEST_SUITE_P(
    Certificates, TlsRegistrarRefused,
    ::testing::Values(
        RefusedCertificate{"fromAnotherCa", true, "DNS:127.0.0.1,IP:127.0.0.1",
                           "self-signed certificate in certificate chain"},
        RefusedCertificate{"forAnotherHost", false, "DNS:elsewhere.test", "certificate does not name 127.0.0.1"},
        RefusedCertificate{"forAnotherAddress", false, "IP:127.0.0.2", "certificate does not name 127.0.0.1"},
        RefusedCertificate{"addressAsUri", false, "URI:sip:127.0.0.2", "certificate does not name 127.0.0.1"},
        RefusedCertificate{"expired", false, "IP:127.0.0.1", "certificate has expired", true}),
    [](const auto &info) { return std::string(info.param.name); });

struct ProvingCertificate {
    const char *name;
    const char *certificateNames;
};

class TlsRegistrarProved : public RegistrationFixture, public ::testing::WithParamInterface<ProvingCertificate> {};

// A registrar reached by its IP address proves it with an IP subjectAltName, as RFC 5280 writes addresses.
TEST_P(TlsRegistrarProved, certificateThatNamesTheRegistrarRegisters) {
    auto ca = std::make_shared<testpeers::TestCa>(folder.file("ca"));
    kamailio = std::make_unique<testpeers::Kamailio>(
        tlsOptions(ca, issueServerCertificate(*ca, folder.file("ca"), "registrar", GetParam().certificateNames)));
    startCore();
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Tls));
    // Waiting for Ok covers the chain and the name at once, as either would end the handshake
    // before the REGISTER is sent.
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << listener->registrations.back().message << describe();
}

// In addressAmongNames the entry that does not match comes first, so one match anywhere in the
// list has to be enough. sipUri is the accepted counterpart of addressAsUri above, which differs
// in the last digit of the address.
INSTANTIATE_TEST_SUITE_P(Certificates, TlsRegistrarProved,
                         ::testing::Values(ProvingCertificate{"ipAddressOnly", "IP:127.0.0.1"},
                                           ProvingCertificate{"addressAmongNames", "DNS:elsewhere.test,IP:127.0.0.1"},
                                           ProvingCertificate{"sipUri", "URI:sip:127.0.0.1"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RegistrationFixture, missingRootCaFileFallsBackToTheSystemBundleAndStillVerifies) {
    auto ca = std::make_shared<testpeers::TestCa>(folder.file("ca"));
    kamailio = std::make_unique<testpeers::Kamailio>(
        tlsOptions(ca, issueServerCertificate(*ca, folder.file("ca"), "registrar", "DNS:127.0.0.1")));
    startCore();
    // The path leads to no file. The restart makes the core meet it while it sets up its trust.
    core->setRootCa(folder.file("no-such-rootca.pem"));
    core->stop();
    core->start();
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Tls));
    // The system bundle cannot know a CA created for this test, so Failed is the sign that
    // certificates are still checked; a core that gave up verifying would reach Ok.
    ASSERT_TRUE(waitForState(account, RegistrationState::Failed)) << describe();
}

// An account that does not register still sends through its server over TLS, whose certificate then proves the
// host the account names.
TEST_F(RegistrationFixture, unregisteredAccountSendsThroughItsTlsServer) {
    auto ca = std::make_shared<testpeers::TestCa>(folder.file("ca"));
    kamailio = std::make_unique<testpeers::Kamailio>(
        tlsOptions(ca, issueServerCertificate(*ca, folder.file("ca"), "registrar", "IP:127.0.0.1")));
    // Chosen once and used twice: bob registers from this port, and the receiver started later
    // listens on it, where the stored binding leads.
    const auto bobPort = testpeers::freePort();
    testpeers::Sipp::Options registration;
    registration.scenario = "register.xml";
    registration.target = kamailio->address(testpeers::Transport::Udp);
    registration.service = "bob";
    registration.authUser = "bob";
    registration.authPassword = "bob-secret-2";
    // The binding lasts 300 seconds, well beyond the waits of this test, so it is still there when
    // the message arrives.
    registration.keys = {{"domain", kamailio->domain()}, {"expires", "300"}};
    registration.localPort = bobPort;
    // Runs to its end before going on, which leaves the port free for the receiver.
    const auto registered = testpeers::Sipp::run(registration);
    ASSERT_TRUE(registered.success) << registered.describe();
    testpeers::Sipp::Options receiving;
    receiving.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/account/message_receiver.xml";
    receiving.service = "bob";
    receiving.localPort = bobPort;
    testpeers::Sipp bob(receiving);
    // The receiver has to listen before the message is sent, or the proxy would forward it to a
    // port nobody holds.
    ASSERT_TRUE(bob.waitListening(std::chrono::seconds(5)));

    startCore("sip_udp_port=-1\n");
    // No REGISTER has gone out to be challenged, so the password must be in the store by the time
    // the MESSAGE is.
    core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "alice-secret-1", "", "", kamailio->domain()));
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@" + kamailio->domain()));
    params->setServerAddress(Factory::get()->createAddress(serverUri(testpeers::Transport::Tls)));
    params->enableRegister(false);
    ASSERT_EQ(core->addAccount(core->createAccount(params)), 0);

    auto roomParams = core->createConferenceParams(nullptr);
    roomParams->enableChat(true);
    const auto room =
        core->createChatRoom(roomParams, {Factory::get()->createAddress("sip:bob@" + kamailio->domain())});
    ASSERT_TRUE(room);
    const auto hello = room->createMessageFromUtf8("hello over TLS");
    hello->send();
    ASSERT_TRUE(iterateUntil(core, [&] { return hello->getState() == ChatMessage::State::Delivered; }))
        << describe() << bob.wait().describe();
    // Delivered is what the sender was told; this asks the receiver whether its scenario ran
    // through.
    EXPECT_TRUE(bob.wait().success);
}

} // namespace
} // namespace parlovox::test
