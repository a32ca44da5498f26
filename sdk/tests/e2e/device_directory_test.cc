#include <gtest/gtest.h>

#include "e2e/device_directory.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using Directory = e2e::DeviceDirectory;

e2e::PublishedDevice device(const std::string &id) {
    e2e::PublishedDevice published;
    published.device = id;
    return published;
}

// Alice's list of bob's devices, asked for at t0 while the room named "phone" and "watch": the server listed
// "phone" and "laptop". Whether it may still be used depends on its age and on the devices a room names now.
TEST(DeviceDirectory, aListIsUsedWhileYoungAndNamingEveryDeviceOfTheRoom) {
    const auto t0 = Directory::Clock::now();
    struct Case {
        const char *name;
        std::string peer;
        std::vector<std::string> wanted;
        std::chrono::seconds later;
        bool fresh;
    };
    const std::vector<Case> cases{
        {"listed devices, young", "bob", {"phone", "laptop"}, 10s, true},
        {"no device named", "bob", {}, 599s, true},
        {"past its age", "bob", {"phone"}, 600s, false},
        {"missing when asked, lately", "bob", {"phone", "watch"}, 29s, true},
        {"missing when asked, a while ago", "bob", {"phone", "watch"}, 30s, false},
        {"a device never asked about", "bob", {"phone", "tablet"}, 1s, false},
        {"another user", "carol", {}, 1s, false},
    };
    Directory directory;
    directory.remember("alice", "bob", {device("phone"), device("laptop")}, {"phone", "watch"}, t0);
    for (const auto &row : cases)
        EXPECT_EQ(directory.fresh("alice", row.peer, row.wanted, t0 + row.later) != nullptr, row.fresh) << row.name;
    // The same list under another local user is another list.
    EXPECT_FALSE(directory.fresh("dora", "bob", {}, t0));

    EXPECT_TRUE(directory.knows("alice", "bob", "laptop"));
    EXPECT_FALSE(directory.knows("alice", "bob", "watch"));
    directory.setMaxAge(0s);
    EXPECT_FALSE(directory.fresh("alice", "bob", {}, t0));
    directory.setMaxAge(Directory::DefaultMaxAge);
    directory.forget("alice", "bob");
    EXPECT_FALSE(directory.fresh("alice", "bob", {}, t0));
    EXPECT_FALSE(directory.knows("alice", "bob", "phone"));
}

} // namespace
} // namespace parlovox::test
