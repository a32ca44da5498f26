#include <filesystem>

#include <gtest/gtest.h>

#include <parlovox/config.hh>
#include <parlovox/logging.hh>

#include "account/registration_fixture.hh"
#include "sip/digest.hh"

namespace parlovox::test {
namespace {

// Every file of a folder, read whole.
std::string allFiles(const std::string &folder) {
    std::string text;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        text += readFile(entry.path().string());
    return text;
}

class Secrets : public RegistrationFixture {
protected:
    void SetUp() override {
        Core::setLogCollectionPath(logs.path());
        Core::setLogCollectionPrefix("secrets");
        Core::enableLogCollection(LogCollectionState::Enabled);
        LoggingService::get()->setLogLevel(LogLevel::Debug);
    }
    void TearDown() override {
        RegistrationFixture::TearDown();
        LoggingService::get()->setLogLevel(LogLevel::Message);
        Core::enableLogCollection(LogCollectionState::Disabled);
    }
    TempFolder logs;
};

TEST_F(Secrets, neitherTheConfigurationNorTheLogsHoldAPasswordHa1OrDigestAnswer) {
    kamailio = std::make_unique<testpeers::Kamailio>(kamailioOptions());
    startCore("log_messages=1\n");
    auto account = addAccount("alice", "alice-secret-1", serverUri(testpeers::Transport::Tcp), 2);
    ASSERT_TRUE(waitForState(account, RegistrationState::Ok)) << describe();
    // Let a refresh and the un-REGISTER go through the logs as well.
    const auto okBefore = listener->count(RegistrationState::Ok);
    ASSERT_TRUE(iterateUntil(core, [&] { return listener->count(RegistrationState::Ok) > okBefore; }));
    core->stop();

    const std::string ha1 = sip::digestHa1("MD5", "alice", kamailio->realm(), "alice-secret-1");
    const std::string config = readFile(folder.file("parlovoxrc"));
    EXPECT_EQ(config.find("alice-secret-1"), std::string::npos);
    EXPECT_EQ(config.find("passwd"), std::string::npos);
    EXPECT_NE(config.find(ha1), std::string::npos) << "the HA1 replaces the password";
    EXPECT_EQ(fileMode(folder.file("parlovoxrc")), 0600u);

    const std::string logText = allFiles(logs.path());
    ASSERT_NE(logText.find("REGISTER sip:"), std::string::npos) << "messages were logged";
    EXPECT_NE(logText.find("Authorization: <hidden>"), std::string::npos);
    EXPECT_EQ(logText.find("alice-secret-1"), std::string::npos);
    EXPECT_EQ(logText.find(ha1), std::string::npos);
    EXPECT_EQ(logText.find("response=\""), std::string::npos);
}

TEST_F(Secrets, passwordGivenWithItsRealmIsNeverStored) {
    startCore();
    auto info = Factory::get()->createAuthInfo("carol", "", "carol-secret-3", "", "quilbex7.test", "quilbex7.test");
    core->addAuthInfo(info);
    EXPECT_TRUE(info->getPassword().empty());
    EXPECT_EQ(info->getHa1ForAlgorithm("MD5"), sip::digestHa1("MD5", "carol", "quilbex7.test", "carol-secret-3"));
    EXPECT_EQ(info->getHa1ForAlgorithm("SHA-256"),
              sip::digestHa1("SHA-256", "carol", "quilbex7.test", "carol-secret-3"));
    core->getConfig()->sync();
    EXPECT_EQ(readFile(folder.file("parlovoxrc")).find("carol-secret-3"), std::string::npos);
}

} // namespace
} // namespace parlovox::test
