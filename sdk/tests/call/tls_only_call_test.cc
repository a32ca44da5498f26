/*
 * Places real calls over TLS while the engine's UDP and TCP ports are off, with SIPp playing the
 * other party and, for outgoing calls, a Kamailio proxy between them. Each test picks a free TLS
 * port, writes it into the core's settings and drives the core with iterateUntil until the call
 * reaches the wanted state. The SIPp scenario records the ports it saw in the engine's headers;
 * the test takes them from the peer's result and compares them with the chosen one. The outgoing
 * test runs once for each of two routes to the proxy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/auth_info.hh>
#include <parlovox/factory.hh>

#include <testpeers/kamailio.hh>
#include <testpeers/ports.hh>
#include <testpeers/sipp.hh>
#include <testpeers/test_ca.hh>

#include "call/call_test_support.hh"
#include "core/core_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// With plain SIP off, what the peer sends inside the call (ACK, BYE) can only come back over TLS: the answer's
// Contact must say so and name the TLS port.
TEST(TlsOnlyCall, answerNamesTheTlsPortAndTransportInItsContact) {
    TempFolder folder;
    auto ca = std::make_shared<testpeers::TestCa>(folder.file("ca"));
    // The engine presents a certificate of the test CA for 127.0.0.1, which the peer's TLS side checks.
    const std::string certificates = folder.file("certificates");
    std::filesystem::create_directories(certificates);
    {
        // The inner scope closes the file, so that the certificate and the key after it are fully
        // on disk before the core is pointed at the folder.
        std::ofstream agent(certificates + "/agent.pem");
        agent << std::ifstream(ca->server().certificate).rdbuf() << std::ifstream(ca->server().privateKey).rdbuf();
    }
    const int tlsPort = testpeers::freePort();
    // -1 switches a transport off, which leaves TLS as the only way in. The Null devices let the
    // call run on a machine without sound hardware.
    auto core = makeCore(folder, "sip_udp_port=-1\nsip_tcp_port=-1\nsip_tls_port=" + std::to_string(tlsPort) +
                                     "\n[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n");
    ASSERT_TRUE(core);
    core->setUserCertificatesPath(certificates);
    core->setRootCa(ca->caCertificate().string());
    auto recorder = std::make_shared<CallEventRecorder>();
    core->addListener(recorder);
    ASSERT_EQ(core->start(), 0);
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:bob@127.0.0.1"));
    // Nothing registers here: the peer calls the engine's TLS port directly, and the account only
    // gives bob his identity.
    params->enableRegister(false);
    ASSERT_EQ(core->addAccount(core->createAccount(params)), 0);

    testpeers::Sipp::Options options;
    options.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/call/sipp/tls_only_answered.xml";
    options.service = "bob";
    options.target = "127.0.0.1:" + std::to_string(tlsPort);
    options.transport = testpeers::Transport::Tls;
    options.ca = ca;
    options.timeout = 10s;
    options.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
    // The peer is created after the core has started, so the port it calls is already configured
    // and in use by the engine.
    testpeers::Sipp peer(options);

    // last() stays null until the INVITE has come in. The wait of 8 seconds is shorter than the
    // peer's 10, and on failure the peer's own result is added to the message.
    ASSERT_TRUE(iterateUntil(
        core, [&] { return recorder->last() != nullptr; }, 8s))
        << peer.wait().describe();
    auto call = recorder->last();
    EXPECT_EQ(call->accept(), 0);
    // Nothing in this test hangs up, so Released is reached through the peer's BYE, the request
    // that has to find its way back over TLS.
    ASSERT_TRUE(iterateUntil(
        core, [&] { return call->getState() == Call::State::Released; }, 8s))
        << describe(recorder->states) << peer.wait().describe();
    const auto result = peer.wait();
    EXPECT_TRUE(result.success) << result.describe();
    // The match points into result.actions, so result must stay alive and unchanged while port is
    // read. Group 1 holds only the digits.
    std::smatch port;
    ASSERT_TRUE(std::regex_search(result.actions, port, std::regex("contact port ([0-9]+)"))) << result.describe();
    EXPECT_EQ(port[1].str(), std::to_string(tlsPort));
    // The call is already released, so the recorded history is asked whether media ever ran.
    EXPECT_TRUE(recorder->saw(Call::State::StreamsRunning));
    core->stop();
}

// The parameter is true for the route through the registrar and false for the one straight to the
// proxy.
class TlsOnlyOutgoingCall : public ::testing::TestWithParam<bool> {};

// Calling out over TLS, through the account's registrar or straight to a proxy by its address, the INVITE's
// Contact names where the callee's ACK and BYE reach us, and the proxy's certificate is checked against the host
// the call goes to.
TEST_P(TlsOnlyOutgoingCall, inviteNamesTheTlsPortAndTransportInItsContact) {
    const bool throughRegistrar = GetParam();
    TempFolder folder;
    testpeers::Kamailio registrar({.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}}});
    // Both SIPp runs share this port. The first registers bob from it and ends; the second listens
    // on it, so the contact stored by the proxy leads to the callee. With two different ports the
    // proxy would send the INVITE where nobody answers.
    const auto calleePort = testpeers::freePort();
    testpeers::Sipp::Options registration;
    registration.scenario = "register.xml";
    registration.target = registrar.address(testpeers::Transport::Udp);
    registration.service = "bob";
    registration.authUser = "bob";
    registration.authPassword = "bob-secret-2";
    registration.keys = {{"domain", registrar.domain()}, {"expires", "300"}};
    registration.localPort = calleePort;
    const auto registered = testpeers::Sipp::run(registration);
    ASSERT_TRUE(registered.success) << registered.describe();

    testpeers::Sipp::Options answering;
    answering.scenario = std::string(PARLOVOX_TEST_SOURCE_DIR) + "/call/sipp/tls_only_callee.xml";
    answering.service = "bob";
    answering.localPort = calleePort;
    answering.timeout = 15s;
    answering.extraArguments = {"-mp", std::to_string(testpeers::Sipp::freeMediaPort())};
    testpeers::Sipp callee(answering);
    // The callee must be listening before the INVITE is sent.
    ASSERT_TRUE(callee.waitListening(20s));

    const int tlsPort = testpeers::freePort();
    auto core = makeCore(folder, "sip_udp_port=-1\nsip_tcp_port=-1\nsip_tls_port=" + std::to_string(tlsPort) +
                                     "\n[sound]\ncapture_dev_id=Null: null\nplayback_dev_id=Null: null\n");
    ASSERT_TRUE(core);
    // The proxy's certificate comes from its own test CA, which the core has to know before it can
    // accept the TLS connection.
    core->setRootCa(registrar.ca()->caCertificate().string());
    auto recorder = std::make_shared<CallEventRecorder>();
    core->addListener(recorder);
    ASSERT_EQ(core->start(), 0);
    core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "alice-secret-1", "", "", registrar.domain()));
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@" + registrar.domain()));
    if (throughRegistrar)
        params->setServerAddress(Factory::get()->createAddress(registrar.proxyUri(testpeers::Transport::Tls)));
    else
        params->enableRegister(false);
    auto account = core->createAccount(params);
    ASSERT_EQ(core->addAccount(account), 0);
    // Only this route has a registration to wait for; without one the account would not reach Ok
    // and the wait would run out.
    if (throughRegistrar) {
        ASSERT_TRUE(iterateUntil(
            core, [&] { return account->getState() == RegistrationState::Ok; }, 8s))
            << registrar.log();
    }

    // Through the registrar the domain is enough, since the account's server address gives the
    // way. The straight route has no such server, so the URI itself carries host, port and
    // transport.
    const std::string bob = throughRegistrar
                                ? "sip:bob@" + registrar.domain()
                                : "sip:bob@" + registrar.address(testpeers::Transport::Tls) + ";transport=tls";
    auto call = core->inviteAddressWithParams(Factory::get()->createAddress(bob), core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    ASSERT_TRUE(iterateUntil(
        core, [&] { return call->getState() == Call::State::StreamsRunning; }, 8s))
        << describe(recorder->states) << callee.wait().describe();
    // Here the engine hangs up, while in the incoming test the peer does.
    EXPECT_EQ(call->terminate(), 0);
    ASSERT_TRUE(iterateUntil(
        core, [&] { return call->getState() == Call::State::Released; }, 8s))
        << describe(recorder->states);
    const auto result = callee.wait();
    EXPECT_TRUE(result.success) << result.describe();
    std::smatch port;
    ASSERT_TRUE(std::regex_search(result.actions, port, std::regex("contact port ([0-9]+)"))) << result.describe();
    EXPECT_EQ(port[1].str(), std::to_string(tlsPort));
    // The Via must name the listening port too, not the temporary local port of the outgoing
    // connection. The search reuses port and overwrites the Contact's match.
    ASSERT_TRUE(std::regex_search(result.actions, port, std::regex("via port ([0-9]+)"))) << result.describe();
    EXPECT_EQ(port[1].str(), std::to_string(tlsPort));
    core->stop();
}

INSTANTIATE_TEST_SUITE_P(Routes, TlsOnlyOutgoingCall, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "throughRegistrar" : "straightToProxy"; });

} // namespace
} // namespace parlovox::test
