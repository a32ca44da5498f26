/*
 * Follows a core from creation to stop: the order of its states, the thread its events arrive on,
 * listeners coming and going, and what a later core finds of an earlier one. makeCore writes a
 * configuration file when the folder has none, so a second core over the same TempFolder acts as a
 * restart of the same profile. Two tests cast to core::CoreImpl to reach post and
 * deviceInstanceId. The data folder and log collection settings belong to the whole process, so
 * the tests that change them undo this in their last steps.
 */
#include <atomic>
#include <filesystem>
#include <regex>
#include <thread>

#include <gtest/gtest.h>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/chat_params.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

#include "core/core_impl.hh"
#include "core/core_test_support.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

TEST(CoreLifecycle, startsAndStopsThroughItsStatesInOrder) {
    TempFolder folder;
    auto core = makeCore(folder);
    ASSERT_TRUE(core);
    EXPECT_EQ(core->getGlobalState(), GlobalState::Ready);
    auto listener = std::make_shared<RecordingCoreListener>();
    core->addListener(listener);

    EXPECT_EQ(core->start(), 0);
    EXPECT_EQ(core->getGlobalState(), GlobalState::On);
    core->stop();
    EXPECT_EQ(core->getGlobalState(), GlobalState::Off);

    // RecordingCoreListener puts both kinds of event into one list, as enum values cast to int, so
    // this also fixes the configuring status between the first two global changes. Ready was
    // reached before the listener was added and is therefore absent.
    const std::vector<std::string> expected{"global:1", "configuring:2", "global:2", "global:3", "global:0"};
    EXPECT_EQ(listener->events, expected);
}

TEST(CoreLifecycle, deliversQueuedEngineEventsOnTheIteratingThread) {
    TempFolder folder;
    auto core = makeCore(folder);
    core->start();
    auto impl = std::dynamic_pointer_cast<core::CoreImpl>(core);
    ASSERT_TRUE(impl);

    std::atomic<int> ranOn{0};
    std::thread::id taskThread;
    std::thread engineThread([&] {
        impl->post([&] {
            // Written before ranOn, so whoever sees the atomic at 1 also sees the finished thread
            // id.
            taskThread = std::this_thread::get_id();
            ranOn = 1;
        });
    });
    // Once joined, post has returned. Had it run the task inline on the engine thread, ranOn would
    // already be 1 at the next check.
    engineThread.join();
    EXPECT_EQ(ranOn, 0) << "posted work must wait for iterate";
    ASSERT_TRUE(iterateUntil(
        core, [&] { return ranOn == 1; }, std::chrono::seconds(2)));
    EXPECT_EQ(taskThread, std::this_thread::get_id());
    core->stop();
}

TEST(CoreLifecycle, restartsInTheSameProcessWithTheSameConfiguration) {
    TempFolder folder;
    for (int round = 0; round < 3; ++round) {
        auto core = makeCore(folder);
        auto listener = std::make_shared<RecordingCoreListener>();
        core->addListener(listener);
        ASSERT_EQ(core->start(), 0) << "round " << round;
        // Each round reads what the one before it left: round 0 gets the fallback -1, round 1 gets
        // 0 and round 2 gets 1.
        EXPECT_EQ(core->getConfig()->getInt("test", "round", -1), round - 1);
        // No sync follows, so the value has to survive through what iterate, stop or the end of
        // the core does.
        core->getConfig()->setInt("test", "round", round);
        core->iterate();
        core->stop();
        ASSERT_EQ(listener->globalStates.back(), GlobalState::Off);
        for (auto thread : listener->threads)
            EXPECT_EQ(thread, std::this_thread::get_id());
    }
}

// The identifier a device registers with (+sip.instance): a random UUID, made once per profile and kept.
TEST(CoreLifecycle, namesTheDeviceWithOneVersionFourUuidPerProfile) {
    // Runs one whole core life per call, so two calls with the same folder compare the identifier
    // across a restart. The account is created but not added to the core.
    const auto deviceOf = [](const TempFolder &folder) {
        auto core = makeCore(folder);
        EXPECT_EQ(core->start(), 0);
        auto params = core->createAccountParams();
        params->setIdentityAddress(Factory::get()->createAddress("sip:alice@quilbex7.test"));
        const std::string id =
            std::dynamic_pointer_cast<core::CoreImpl>(core)->deviceInstanceId(*core->createAccount(params));
        core->stop();
        return id;
    };
    TempFolder folder;
    const std::string first = deviceOf(folder);
    // The third group must start with 4, the version, and the fourth with 8, 9, a or b, whose top
    // two bits are the variant 10. Upper-case digits would not match.
    EXPECT_TRUE(
        std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << first;
    EXPECT_EQ(deviceOf(folder), first);
    TempFolder other;
    EXPECT_NE(deviceOf(other), first);
}

// Takes itself off the core at its first event.
class SelfRemovingListener : public RecordingCoreListener {
public:
    void onGlobalStateChanged(const std::shared_ptr<Core> &core, GlobalState state,
                              const std::string &message) override {
        // Recorded before the removal, so the event that triggers it is still in the lists checked
        // later.
        RecordingCoreListener::onGlobalStateChanged(core, state, message);
        core->removeListener(self.lock());
    }
    // Weak, because a shared pointer to itself would keep the listener alive for good. The test
    // must fill it after make_shared and before the first event, or lock() yields null.
    std::weak_ptr<SelfRemovingListener> self;
};

TEST(CoreLifecycle, removedListenerHearsNothingMoreEvenWhenRemovedDuringACallback) {
    TempFolder folder;
    auto core = makeCore(folder);
    auto removedEarly = std::make_shared<RecordingCoreListener>();
    auto selfRemoving = std::make_shared<SelfRemovingListener>();
    selfRemoving->self = selfRemoving;
    auto staying = std::make_shared<RecordingCoreListener>();
    core->addListener(removedEarly);
    // Placed ahead of staying on purpose of the check below: if removal during delivery shifted
    // the list under the loop, staying could miss that event and end with three states instead of
    // four.
    core->addListener(selfRemoving);
    core->addListener(staying);
    core->removeListener(removedEarly);
    core->removeListener(removedEarly); // twice is harmless
    // This listener was not added at all; removing it must leave the others in place.
    core->removeListener(std::make_shared<RecordingCoreListener>());

    core->start();
    core->stop();

    EXPECT_TRUE(removedEarly->events.empty());
    EXPECT_EQ(selfRemoving->globalStates, std::vector<GlobalState>{GlobalState::Startup});
    EXPECT_EQ(staying->globalStates.size(), 4u);
}

TEST(CoreLifecycle, userAgentCarriesTheEngineVersion) {
    TempFolder folder;
    auto core = makeCore(folder);
    // With an empty version the comparison below would still hold, with nothing after the slash.
    EXPECT_FALSE(Core::getVersion().empty());
    core->setUserAgent("Quilbex7 (Linux) 1.0", Core::getVersion());
    EXPECT_EQ(core->getUserAgent(), "Quilbex7 (Linux) 1.0/" + Core::getVersion());
}

struct RootCaCase {
    const char *name;
    const char *content; // nullptr: the file does not exist
    // True when getRootCa must give back the path that was set, false when the system bundle must
    // take its place.
    bool kept;
};

class RootCa : public ::testing::TestWithParam<RootCaCase> {};

TEST_P(RootCa, missingOrEmptyFileFallsBackToTheSystemBundle) {
    TempFolder folder;
    auto core = makeCore(folder);
    const std::string path = folder.file("rootca.pem");
    // The missing case has null content and writes nothing, so setRootCa gets a path with no file
    // behind it; the empty case does create the file.
    if (GetParam().content)
        writeFile(path, GetParam().content);
    core->setRootCa(path);
    EXPECT_EQ(core->getRootCa(), GetParam().kept ? path : "/etc/ssl/certs/ca-certificates.crt");
}

// The lambda makes the name field part of the test name, so names must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, RootCa,
                         ::testing::Values(RootCaCase{"missing", nullptr, false}, RootCaCase{"empty", "", false},
                                           RootCaCase{"present", "-----BEGIN CERTIFICATE-----\n", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CoreLifecycle, securityPathsPersistAcrossCores) {
    TempFolder folder;
    {
        auto core = makeCore(folder);
        core->setZrtpSecretsFile(folder.file("zrtp-secrets"));
        core->setUserCertificatesPath(folder.file("certs"));
        core->start();
        core->stop();
    }
    // The first core is gone by the end of the block above, so both paths can come only from what
    // it saved in the folder.
    auto core = makeCore(folder);
    EXPECT_EQ(core->getZrtpSecretsFile(), folder.file("zrtp-secrets"));
    EXPECT_EQ(core->getUserCertificatesPath(), folder.file("certs"));
}

TEST(CoreLifecycle, logCollectionStaticsDriveTheLogFiles) {
    TempFolder folder;
    // Path and prefix are set before collection is enabled, so that logging starts in this folder
    // as corelog.log.
    Core::setLogCollectionPath(folder.path());
    Core::setLogCollectionPrefix("corelog");
    Core::enableLogCollection(LogCollectionState::Enabled);
    EXPECT_EQ(Core::getLogCollectionPath(), folder.path());
    EXPECT_EQ(Core::logCollectionEnabled(), LogCollectionState::Enabled);
    {
        TempFolder coreFolder;
        auto core = makeCore(coreFolder);
        core->start();
        core->stop();
    }
    EXPECT_TRUE(exists(folder.file("corelog.log")));
    // Finding this text shows that the lines of a core with a folder of its own reach the shared
    // log file, not merely that the file was created.
    EXPECT_NE(readFile(folder.file("corelog.log")).find("global state On"), std::string::npos);
    Core::resetLogCollection();
    Core::enableLogCollection(LogCollectionState::Disabled);
    EXPECT_FALSE(exists(folder.file("corelog.log")));
}

// Engines made one after another in one process, each with its own data folder, never share a database: a core
// keeps the folder the factory named when it was made, also for the stores it opens later.
TEST(CoreLifecycle, keepsTheDataFolderItWasMadeWith) {
    TempFolder first;
    TempFolder second;
    const std::string before = Factory::get()->getDataDir();
    Factory::get()->setDataDir(first.path());
    auto core = makeCore(first, directPeerLines(0));
    // Switched between making and starting the core: a store that asked the factory for the folder
    // at opening time would now end up in second.
    Factory::get()->setDataDir(second.path());
    ASSERT_EQ(core->start(), 0);
    ASSERT_TRUE(addUnregisteredAlice(*core));
    auto params = core->createConferenceParams(nullptr);
    params->enableChat(true);
    params->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Basic));
    const auto room = core->createChatRoom(params, {Factory::get()->createAddress("sip:bob@127.0.0.1")});
    // Together with the chat room above, this makes the core use its stores while the factory
    // already names the other folder.
    core->getFriendsLists();
    // Put back before the checks, so a failed expectation below does not leave later tests with a
    // deleted folder.
    Factory::get()->setDataDir(before);
    EXPECT_TRUE(room);
    EXPECT_TRUE(std::filesystem::exists(first.file("parlovox.db")));
    EXPECT_FALSE(std::filesystem::exists(second.file("parlovox.db")));
    core->stop();
}

} // namespace
} // namespace parlovox::test
