#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <regex>

#include <parlovox/mwi.hh>
#include <parlovox/presence.hh>

#include <testpeers/sipp.hh>

#include "account/digest_recorder.hh"
#include "core/core_test_support.hh"
#include "sip/digest.hh"
#include "support/log_capture.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

class MwiRecorder : public AccountListener {
public:
    void onMessageWaitingIndicationChanged(const std::shared_ptr<Account> &,
                                           const std::shared_ptr<const MessageWaitingIndication> &mwi) override {
        indications.push_back(mwi);
    }
    std::vector<std::shared_ptr<const MessageWaitingIndication>> indications;
};

// A started core whose account registers at a sipp registrar; presence requests go to a second sipp.
class AccountPresenceTest : public ::testing::Test {
protected:
    static testpeers::Sipp::Options scenario(const std::string &file) {
        testpeers::Sipp::Options options;
        options.scenario = file;
        options.timeout = std::chrono::seconds(20);
        return options;
    }

    void SetUp() override {
        registrar = std::make_unique<testpeers::Sipp>(scenario("registrar.xml"));
        ASSERT_TRUE(registrar->waitListening(std::chrono::seconds(10)));
        core = makeCore(folder);
        ASSERT_TRUE(core);
        ASSERT_EQ(core->start(), 0);
    }

    void TearDown() override {
        if (core && core->getGlobalState() == GlobalState::On)
            core->stop();
    }

    // alice at the agent's address, so requests addressed to her AOR reach it; registered at the registrar.
    std::shared_ptr<Account> addAccount(uint16_t agentPort, const std::function<void(AccountParams &)> &adjust) {
        auto params = core->createAccountParams();
        params->setIdentityAddress(
            Factory::get()->createAddress("\"Alice\" <sip:alice@127.0.0.1:" + std::to_string(agentPort) + ">"));
        params->setServerAddress(
            Factory::get()->createAddress("sip:127.0.0.1:" + std::to_string(registrar->localPort())));
        adjust(*params);
        auto account = core->createAccount(params);
        EXPECT_EQ(core->addAccount(account), 0);
        return account;
    }

    TempFolder folder;
    std::unique_ptr<testpeers::Sipp> registrar;
    std::shared_ptr<Core> core;
};

// The body of the first PUBLISH in a sipp message trace.
std::string firstPublishBody(const std::string &trace) {
    const auto start = trace.find("PUBLISH sip:");
    if (start == std::string::npos)
        return {};
    const auto body = trace.find("<?xml", start);
    const auto end = trace.find("</presence>", body);
    if (body == std::string::npos || end == std::string::npos)
        return {};
    return trace.substr(body, end + std::string("</presence>").size() - body);
}

TEST_F(AccountPresenceTest, publishesRefreshesAndWithdrawsOnUnregister) {
    auto options = scenario("presence-agent.xml");
    options.keys = {{"publish_expires", "2"}};
    testpeers::Sipp agent(options);
    ASSERT_TRUE(agent.waitListening(std::chrono::seconds(10)));

    auto presence = core->createPresenceModel();
    presence->setBasicStatus(0);
    presence->setActivity(PresenceActivity::Away, "away");
    presence->getNthService(0)->addNote(core->createPresenceNote("Back soon", "en"));
    core->setPresenceModel(presence);
    EXPECT_EQ(core->getPresenceModel(), presence);

    auto account = addAccount(agent.localPort(), [](AccountParams &params) {
        params.enablePublish(true);
        params.setPublishExpires(2);
    });
    ASSERT_TRUE(iterateUntil(core, [&] { return account->getState() == RegistrationState::Ok; }));
    // Initial PUBLISH, then its refresh before the 2 s granted run out.
    iterateFor(core, std::chrono::milliseconds(2500));
    core->stop();
    EXPECT_EQ(account->getState(), RegistrationState::Cleared);

    const auto result = agent.wait();
    ASSERT_TRUE(result.success) << result.describe();
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<presence xmlns=\"urn:ietf:params:xml:ns:pidf\" "
                                 "xmlns:dm=\"urn:ietf:params:xml:ns:pidf:data-model\" "
                                 "xmlns:rpid=\"urn:ietf:params:xml:ns:pidf:rpid\" entity=\"sip:alice@127.0.0.1:" +
                                 std::to_string(agent.localPort()) +
                                 "\">\n"
                                 "  <tuple id=\"X\">\n"
                                 "    <status>\n"
                                 "      <basic>open</basic>\n"
                                 "    </status>\n"
                                 "    <note xml:lang=\"en\">Back soon</note>\n"
                                 "  </tuple>\n"
                                 "  <dm:person id=\"X\">\n"
                                 "    <rpid:activities>\n"
                                 "      <rpid:away/>\n"
                                 "    </rpid:activities>\n"
                                 "  </dm:person>\n"
                                 "</presence>";
    EXPECT_EQ(std::regex_replace(firstPublishBody(result.messages), std::regex(R"(id="[tp][0-9a-f]+")"), "id=\"X\""),
              expected)
        << result.messages;
    EXPECT_TRUE(registrar->wait().success);
}

TEST_F(AccountPresenceTest, messageSummaryNotificationsReachTheAccountListener) {
    testpeers::Sipp voicemail(scenario("message-summary-notifier.xml"));
    ASSERT_TRUE(voicemail.waitListening(std::chrono::seconds(10)));
    ScopedLogCapture logs;

    auto account = addAccount(1, [&](AccountParams &params) {
        params.setMwiServerAddress(
            Factory::get()->createAddress("sip:voicemail@127.0.0.1:" + std::to_string(voicemail.localPort())));
    });
    auto recorder = std::make_shared<MwiRecorder>();
    account->addListener(recorder);
    ASSERT_TRUE(iterateUntil(
        core, [&] { return recorder->indications.size() >= 3; }, std::chrono::seconds(15)))
        << voicemail.wait().describe();
    core->stop();
    const auto result = voicemail.wait();
    EXPECT_TRUE(result.success) << result.describe();

    // Five NOTIFYs, two of them malformed: three indications, in order.
    ASSERT_EQ(recorder->indications.size(), 3u);
    struct Expected {
        bool waiting;
        std::vector<std::array<int, 4>> counts; // new, old, new urgent, old urgent
    };
    const std::vector<Expected> expected{
        {true, {{2, 8, 0, 2}}}, {false, {{0, 3, 0, 0}, {1, 0, 0, 0}}}, {true, {{10, 0, 0, 0}}}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto &mwi = recorder->indications[i];
        EXPECT_EQ(mwi->hasMessageWaiting(), expected[i].waiting) << i;
        const auto summaries = mwi->getSummaries();
        ASSERT_EQ(summaries.size(), expected[i].counts.size()) << i;
        auto counts = expected[i].counts.begin();
        for (const auto &summary : summaries) {
            EXPECT_EQ((std::array<int, 4>{summary->getNbNew(), summary->getNbOld(), summary->getNbNewUrgent(),
                                          summary->getNbOldUrgent()}),
                      *counts++)
                << i;
        }
    }
    int ignored = 0;
    for (const auto &line : logs->lines())
        ignored += line.level == LogLevel::Warning && line.message.find("message-summary NOTIFY ignored") == 0;
    EXPECT_EQ(ignored, 2);
}

// A voicemail server that challenges the account's subscription, when the registrar did not: the password the
// SUBSCRIBE turns into digests is told once the configuration holds them alone.
TEST_F(AccountPresenceTest, aPasswordReplacedForASubscriptionIsToldOnceSaved) {
    testpeers::Sipp::Options options =
        scenario(std::string(PARLOVOX_TEST_SOURCE_DIR) + "/presence/challenging_notifier.xml");
    testpeers::Sipp voicemail(options);
    ASSERT_TRUE(voicemail.waitListening(std::chrono::seconds(10)));
    auto recorder = std::make_shared<DigestRecorder>();
    core->addListener(recorder);
    core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "alice-mwi-secret", "", "", "127.0.0.1"));

    addAccount(1, [&](AccountParams &params) {
        params.setMwiServerAddress(
            Factory::get()->createAddress("sip:voicemail@127.0.0.1:" + std::to_string(voicemail.localPort())));
    });
    ASSERT_TRUE(iterateUntil(
        core, [&] { return !recorder->events.empty(); }, std::chrono::seconds(15)))
        << voicemail.wait().describe();
    const auto &told = recorder->events.front();
    EXPECT_EQ(told.username, "alice");
    EXPECT_EQ(told.passwords, std::vector<std::string>{""});
    EXPECT_EQ(told.ha1s, std::vector<std::string>{sip::digestHa1("MD5", "alice", "127.0.0.1", "alice-mwi-secret")});
    const auto result = voicemail.wait();
    EXPECT_TRUE(result.success) << result.describe();
}

} // namespace
} // namespace parlovox::test
