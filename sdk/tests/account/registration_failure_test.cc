/*
 * Registers accounts against registrars that refuse, cannot be used or cannot be resolved, and
 * checks the state, reason and retries that follow. The refusals come from a sipp scenario written
 * for each status, the unsupported transport needs no peer, and the outbound proxy test runs a
 * real Kamailio. In the tests with a peer, the peer is started before the account is added,
 * because adding it begins the registration.
 */
#include <gtest/gtest.h>

#include <testpeers/kamailio.hh>
#include <testpeers/sipp.hh>

#include "account/registration_fixture.hh"

namespace parlovox::test {
namespace {

struct FinalAnswer {
    const char *name;
    int status;
    const char *phrase;
    Reason reason;
    // Whether another attempt is expected soon after the failure, seen as a further Progress
    // state.
    bool retried;
};

class RegistrarAnswers : public RegistrationFixture, public ::testing::WithParamInterface<FinalAnswer> {};

// A registrar scenario answering the first REGISTER with the status (sipp wants the code literally, not as a key).
std::string answeringScenario(int status, const std::string &phrase) {
    // The bracketed last_ fields make sipp copy those headers from the request received, which is
    // what lets the client match the answer to its transaction. The To header gains a tag, as a
    // final answer needs one.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
           "<scenario name=\"registrar answer\">\n"
           "  <recv request=\"REGISTER\" />\n"
           "  <send><![CDATA[\n\n"
           "      SIP/2.0 " +
           std::to_string(status) + " " + phrase +
           "\n"
           "      [last_Via:]\n"
           "      [last_From:]\n"
           "      [last_To:];tag=[pid]SIPpTag01[call_number]\n"
           "      [last_Call-ID:]\n"
           "      [last_CSeq:]\n"
           "      Server: quilbex7-test-sipp\n"
           "      Content-Length: 0\n\n"
           "  ]]></send>\n"
           "</scenario>\n";
}

TEST_P(RegistrarAnswers, finalFailureGivesItsReasonAndOnlyPassingOnesAreRetried) {
    testpeers::Sipp::Options options;
    // The file has to exist before the Sipp object is built from its path. Its content depends on
    // the parameter, so each case gets a scenario of its own.
    writeFile(folder.file("answer.xml"), answeringScenario(GetParam().status, GetParam().phrase));
    options.scenario = folder.file("answer.xml");
    options.timeout = std::chrono::seconds(10);
    testpeers::Sipp registrar(options);
    ASSERT_TRUE(registrar.waitListening(std::chrono::seconds(10))) << registrar.wait().describe();

    startCore();
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@quilbex7.test"));
    // The server address points at sipp's loopback port, while the identity keeps its own domain,
    // which therefore need not resolve.
    params->setServerAddress(Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(registrar.localPort())));
    auto account = core->createAccount(params);
    ASSERT_EQ(core->addAccount(account), 0);

    ASSERT_TRUE(waitForState(account, RegistrationState::Failed)) << registrar.wait().describe();
    // Error and message are read before the core is run any further, since a retry would report
    // new states after this failure.
    EXPECT_EQ(account->getError(), GetParam().reason);
    EXPECT_EQ(listener->registrations.back().message, GetParam().phrase);
    // The first retry would come after 300 ms.
    iterateFor(core, std::chrono::milliseconds(700));
    // The first attempt accounts for one Progress, so a count above one means a retry. After 403
    // the count must still be 1 when the 700 ms are over; after 503 the retry due at 300 ms makes
    // it at least 2.
    EXPECT_EQ(listener->count(RegistrationState::Progress) > 1, GetParam().retried);
}

// 408 and 503 describe a passing condition and are tried again; 403 and 404 would only be
// repeated, so they end the attempt. 503 gives the same reason as a transport that cannot be used,
// IOError.
INSTANTIATE_TEST_SUITE_P(
    Statuses, RegistrarAnswers,
    ::testing::Values(FinalAnswer{"forbidden", 403, "Forbidden", Reason::Forbidden, false},
                      FinalAnswer{"notFound", 404, "Not Found", Reason::NotFound, false},
                      FinalAnswer{"requestTimeout", 408, "Request Timeout", Reason::NotAnswered, true},
                      FinalAnswer{"unavailable", 503, "Service Unavailable", Reason::IOError, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RegistrationFixture, dtlsTransportFailsCleanlyInsteadOfFallingBack) {
    startCore();
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@quilbex7.test"));
    auto server = Factory::get()->createAddress("sip:127.0.0.1:9");
    server->setTransport(TransportType::Dtls);
    params->setServerAddress(server);
    auto account = core->createAccount(params);
    // Adding the account succeeds even though its registration cannot: the failure is reported
    // through the account's state, not through this result.
    ASSERT_EQ(core->addAccount(account), 0);
    // Read without iterating the core, so the state must already be Failed when addAccount
    // returns.
    EXPECT_EQ(account->getState(), RegistrationState::Failed);
    EXPECT_EQ(account->getError(), Reason::IOError);
}

TEST_F(RegistrationFixture, outboundProxyCarriesTheRegistrationToAnUnresolvableRegistrar) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    startCore();
    // The credentials are in place before the account is added, ready for the registrar's
    // challenge.
    core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "alice-secret-1", "", "", kamailio->domain()));
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@" + kamailio->domain()));
    // Only the route knows where the registrar is: the domain itself resolves nowhere.
    params->setServerAddress(Factory::get()->createAddress("sip:" + kamailio->domain()));
    // The route must be set along with enableOutboundProxy.
    params->setRoutesAddresses({Factory::get()->createAddress(kamailio->proxyUri(testpeers::Transport::Tcp))});
    params->enableOutboundProxy(true);
    auto account = core->createAccount(params);
    ASSERT_EQ(core->addAccount(account), 0);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
    ASSERT_TRUE(account->getContactAddress());
    // Neither the identity nor the server address names a transport, so TCP in the contact can
    // only stem from the route, which shows that the registration really went through the proxy.
    EXPECT_EQ(account->getContactAddress()->getTransport(), TransportType::Tcp);
}

} // namespace
} // namespace parlovox::test
