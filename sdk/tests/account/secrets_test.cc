/*
 * Runs a core against a Kamailio registrar, then searches the configuration file and the collected
 * logs for the password and for values derived from it. The logs go to a folder of their own, set
 * up before a core starts and read after it has stopped. The parameterized test follows the
 * replacement itself: a DigestRecorder listens while a REGISTER, a MESSAGE or an INVITE draws the
 * challenge whose realm turns the stored password into a HA1.
 */
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include <parlovox/call_params.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference.hh>
#include <parlovox/config.hh>
#include <parlovox/logging.hh>

#include "account/digest_recorder.hh"
#include "account/registration_fixture.hh"
#include "sip/digest.hh"

namespace parlovox::test {
namespace {

// Every file of a folder, read whole.
std::string allFiles(const std::string &folder) {
    std::string text;
    // The iterator stays out of subfolders and gives no fixed order, so the joined text suits a
    // search for a substring, not for a sequence of events.
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        text += readFile(entry.path().string());
    return text;
}

// Log collection and the log level are reached through static calls and a shared service, not
// through one core, so TearDown has to put them back for the tests that follow.
class Secrets : public RegistrationFixture {
protected:
    void SetUp() override {
        Core::setLogCollectionPath(logs.path());
        Core::setLogCollectionPrefix("secrets");
        Core::enableLogCollection(LogCollectionState::Enabled);
        // Finding no secret proves only as much as was logged, hence the verbose level.
        LoggingService::get()->setLogLevel(LogLevel::Debug);
    }
    void TearDown() override {
        // The base goes first, so that what it logs while tearing down still falls under this
        // test's settings. Collection ends here too, before the folder is removed with the other
        // members.
        RegistrationFixture::TearDown();
        LoggingService::get()->setLogLevel(LogLevel::Message);
        Core::enableLogCollection(LogCollectionState::Disabled);
    }
    TempFolder logs;
};

TEST_F(Secrets, neitherTheConfigurationNorTheLogsHoldAPasswordHa1OrDigestAnswer) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    // Puts whole SIP messages into the logs; the searches at the end would otherwise have no
    // headers to look through.
    startCore("log_messages=1\n");
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Tcp), 2);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
    // Let a refresh and the un-REGISTER go through the logs as well.
    const auto okBefore = listener->count(RegistrationState::Ok);
    // The state can read Ok both before and after a refresh, so the wait counts Ok events instead
    // of looking at the state.
    ASSERT_TRUE(iterateUntil(core, [&] { return listener->count(RegistrationState::Ok) > okBefore; }));
    core->stop();

    // HA1 is the hash of username, realm and password joined by colons. Whoever has it can answer
    // a challenge of that realm without the password, so it may stand in the configuration but not
    // in the logs.
    const std::string ha1 = sip::digestHa1("MD5", "alice", kamailio->realm(), "alice-secret-1");
    const std::string config = readFile(folder.file("parlovoxrc"));
    EXPECT_EQ(config.find("alice-secret-1"), std::string::npos);
    EXPECT_EQ(config.find("passwd"), std::string::npos);
    EXPECT_NE(config.find(ha1), std::string::npos) << "the HA1 replaces the password";
    // Readable and writable by the owner alone, since the HA1 in it serves as well as the password
    // for this realm.
    EXPECT_EQ(fileMode(folder.file("parlovoxrc")), 0600u);

    const std::string logText = allFiles(logs.path());
    // An empty log would pass the absence checks below, so this one has to hold first.
    ASSERT_NE(logText.find("REGISTER sip:"), std::string::npos) << "messages were logged";
    EXPECT_NE(logText.find("Authorization: <hidden>"), std::string::npos);
    EXPECT_EQ(logText.find("alice-secret-1"), std::string::npos);
    EXPECT_EQ(logText.find(ha1), std::string::npos);
    // The digest answer is the response parameter of the Authorization header, whose value must be
    // hidden as a whole.
    EXPECT_EQ(logText.find("response=\""), std::string::npos);
}

// No registrar is started: with the realm given, the digests can be computed before any challenge.
// The record the caller still holds loses its password as soon as addAuthInfo returns.
TEST_F(Secrets, passwordGivenWithItsRealmIsNeverStored) {
    startCore();
    auto info = Factory::get()->createAuthInfo("carol", "", "carol-secret-3", "", "quilbex7.test", "quilbex7.test");
    core->addAuthInfo(info);
    EXPECT_TRUE(info->getPassword().empty());
    EXPECT_EQ(info->getHa1ForAlgorithm("MD5"), sip::digestHa1("MD5", "carol", "quilbex7.test", "carol-secret-3"));
    // No challenge has named an algorithm yet, so both digests have to exist before the password
    // goes.
    EXPECT_EQ(info->getHa1ForAlgorithm("SHA-256"),
              sip::digestHa1("SHA-256", "carol", "quilbex7.test", "carol-secret-3"));
    core->getConfig()->sync();
    EXPECT_EQ(readFile(folder.file("parlovoxrc")).find("carol-secret-3"), std::string::npos);
}

// Whatever request of the account's server asks for the digests first, the core tells of the password it replaced
// as soon as the configuration holds the digests alone: a copy of the file kept elsewhere can follow at once.
struct DigestingRequest {
    const char *name;
    // When true, the REGISTER draws the challenge and send does nothing; when false, send has to
    // draw it.
    bool registers;
    // Sends the request to bob that the proxy challenges.
    std::function<void(Core &, const std::string &bob)> send;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in place of the bytes of
// the struct.
void PrintTo(const DigestingRequest &request, std::ostream *out) {
    *out << request.name;
}

class PasswordReplaced : public RegistrationFixture, public ::testing::WithParamInterface<DigestingRequest> {};

TEST_P(PasswordReplaced, isToldOnceTheConfigurationHoldsOnlyTheDigests) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    startCore();
    auto recorder = std::make_shared<DigestRecorder>();
    core->addListener(recorder);
    // The realm is left empty, so the password stays in the store until a challenge names one; the
    // check for an empty HA1 below makes sure of that start.
    core->addAuthInfo(Factory::get()->createAuthInfo("alice", "", "alice-secret-1", "", "", kamailio->domain()));
    auto params = core->createAccountParams();
    params->setIdentityAddress(Factory::get()->createAddress("sip:alice@" + kamailio->domain()));
    params->setServerAddress(Factory::get()->createAddress(serverUri(testpeers::Transport::Udp)));
    params->setRoutesAddresses({Factory::get()->createAddress(serverUri(testpeers::Transport::Udp))});
    params->enableRegister(GetParam().registers);
    ASSERT_EQ(core->addAccount(core->createAccount(params)), 0);
    ASSERT_TRUE(core->getAuthInfoList().front()->getHa1().empty());

    GetParam().send(*core, "sip:bob@" + kamailio->domain());
    ASSERT_TRUE(iterateUntil(core, [&] { return !recorder->events.empty(); })) << describe();
    const auto &told = recorder->events.front();
    EXPECT_EQ(told.username, "alice");
    // The first event already has the empty password and the HA1 together, so nothing is told
    // halfway through the replacement.
    EXPECT_EQ(told.passwords, std::vector<std::string>{""});
    EXPECT_EQ(told.ha1s, std::vector<std::string>{sip::digestHa1("MD5", "alice", kamailio->realm(), "alice-secret-1")});
}

INSTANTIATE_TEST_SUITE_P(Requests, PasswordReplaced,
                         ::testing::Values(DigestingRequest{"register", true, [](Core &, const std::string &) {}},
                                           DigestingRequest{"message", false,
                                                            [](Core &core, const std::string &bob) {
                                                                auto params = core.createConferenceParams(nullptr);
                                                                params->enableChat(true);
                                                                auto room = core.createChatRoom(
                                                                    params, {Factory::get()->createAddress(bob)});
                                                                // A failed ASSERT returns from this lambda only; the
                                                                // test body then goes on to its wait, which fails
                                                                // for want of an event.
                                                                ASSERT_TRUE(room);
                                                                room->createMessageFromUtf8("hello")->send();
                                                            }},
                                           DigestingRequest{"invite", false,
                                                            [](Core &core, const std::string &bob) {
                                                                ASSERT_TRUE(core.inviteAddressWithParams(
                                                                    Factory::get()->createAddress(bob),
                                                                    core.createCallParams(nullptr)));
                                                            }}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
