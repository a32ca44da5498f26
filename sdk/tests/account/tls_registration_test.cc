#include <gtest/gtest.h>

#include <testpeers/kamailio.hh>
#include <testpeers/test_ca.hh>

#include "account/registration_fixture.hh"

namespace parlovox::test {
namespace {

struct RefusedCertificate {
    const char *name;
    bool otherCa;                 // the core trusts a CA that did not sign the registrar's certificate
    const char *certificateNames; // what the registrar's certificate names
};

class TlsRegistrarRefused : public RegistrationFixture, public ::testing::WithParamInterface<RefusedCertificate> {};

TEST_P(TlsRegistrarRefused, certificateThatDoesNotProveTheRegistrarFailsTheRegistration) {
    auto ca = std::make_shared<testpeers::TestCa>(folder.file("ca"));
    kamailio = std::make_unique<testpeers::Kamailio>(
        tlsOptions(ca, issueServerCertificate(*ca, folder.file("ca"), "registrar", GetParam().certificateNames)));
    startCore();
    if (GetParam().otherCa) {
        testpeers::TestCa stranger(folder.file("stranger"));
        core->setRootCa(stranger.caCertificate().string());
        core->stop();
        core->start();
    }
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Tls));
    ASSERT_TRUE(waitForState(account, RegistrationState::Failed)) << describe();
    EXPECT_NE(account->getError(), Reason::None);
    EXPECT_FALSE(listener->saw(RegistrationState::Ok));
}

INSTANTIATE_TEST_SUITE_P(Certificates, TlsRegistrarRefused,
                         ::testing::Values(RefusedCertificate{"fromAnotherCa", true, "DNS:127.0.0.1,IP:127.0.0.1"},
                                           RefusedCertificate{"forAnotherHost", false, "DNS:elsewhere.test"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RegistrationFixture, missingRootCaFileFallsBackToTheSystemBundleAndStillVerifies) {
    auto ca = std::make_shared<testpeers::TestCa>(folder.file("ca"));
    kamailio = std::make_unique<testpeers::Kamailio>(
        tlsOptions(ca, issueServerCertificate(*ca, folder.file("ca"), "registrar", "DNS:127.0.0.1")));
    startCore();
    core->setRootCa(folder.file("no-such-rootca.pem"));
    core->stop();
    core->start();
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Tls));
    ASSERT_TRUE(waitForState(account, RegistrationState::Failed)) << describe();
}

} // namespace
} // namespace parlovox::test
