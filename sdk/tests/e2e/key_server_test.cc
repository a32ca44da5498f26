/*
 * Runs whole devices against a key server: they publish keys, fetch each other's bundles, and seal
 * and open envelopes. Each Device has its own store and HTTP client, while the fixture owns the
 * server and the devices. Requests are answered through callbacks, and the fixture's helpers poll
 * the clients until the answer is there, so the tests read as plain sequences. A device has to
 * publish before others can seal for it. Several tests count entries in the server's request log
 * to prove which requests were made, or that none was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include <parlovox/auth_info.hh>
#include <parlovox/factory.hh>

#include <testpeers/key_server.hh>

#include "account/auth_store.hh"
#include "e2e/account_authorization.hh"
#include "e2e/end_to_end.hh"
#include "e2e/envelope.hh"
#include "http/client.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

constexpr const char *KeyDomain = "example.org";

// One device of a user: its own store, credentials and HTTP client, as a core has them.
struct Device {
    // The callback given to e2e keeps this and fetches the client on each call, so a Device must
    // stay at one address for its whole life.
    Device(const testpeers::KeyServer &server, const std::string &name, const std::string &password)
        : user("sip:" + name + "@" + KeyDomain), config(Factory::get()->createConfig(folder.file("rc"))), auth(*config),
          db(storage::Database::open(folder.file("engine.db"), e2e::EndToEnd::schemas())),
          e2e(db, [this]() -> http::Client & { return client; }) {
        auth.add(Factory::get()->createAuthInfo(name, "", password, "", "", KeyDomain));
        target = {server.url(), user, e2e::accountAuthorization(auth, name, KeyDomain)};
    }

    std::string deviceId() { return e2e.identities().device(user).id; }

    // Members are built in this order and destroyed in reverse. The folder comes first because
    // config and database have their files in it, and the client precedes e2e, which calls on it,
    // so each outlives what uses it.
    TempFolder folder;
    std::string user;
    std::shared_ptr<Config> config;
    account::AuthStore auth;
    std::shared_ptr<storage::Database> db;
    http::Client client;
    e2e::EndToEnd e2e;
    e2e::KeyServerClient::Target target;
};

// Every test gets a new fixture, hence a new server with these three accounts and no devices or
// keys on it.
class KeyServerTest : public ::testing::Test {
protected:
    // misdirected: users whose devices the server answers with another's.
    explicit KeyServerTest(std::vector<std::pair<std::string, std::string>> misdirected = {})
        : server({KeyDomain,
                  {{"alice", "alice-pass"}, {"bob", "bob-pass"}, {"carol", "carol-pass"}},
                  KeyDomain,
                  std::chrono::milliseconds(10000),
                  std::move(misdirected)}) {}

    // Adding a name twice gives that user two devices with separate stores. The reference stays
    // good while the vector grows, since the vector holds pointers; clearing devices ends it.
    Device &add(const std::string &name, const std::string &password) {
        return *devices.emplace_back(std::make_unique<Device>(server, name, password));
    }

    // The condition is tested before anything is polled, so an answer already there returns at
    // once. All devices are polled, not just the one that asked. At the deadline the condition is
    // tested once more and its result returned, so false means that time ran out.
    bool run(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            for (auto &device : devices)
                device->client.poll();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // No value means that no answer came in time. Such a result equals neither true nor false, so
    // a test expecting false needs a real failure and does not pass on a timeout.
    std::optional<bool> publish(Device &device) {
        std::optional<bool> result;
        device.e2e.publish(device.target, [&](bool ok) { result = ok; });
        run([&] { return result.has_value(); });
        return result;
    }

    // The envelope, "" when sealing refused, nothing when no answer came.
    std::optional<std::string> sealFor(Device &from, const std::vector<e2e::EndToEnd::Member> &members,
                                       const std::string &id, const std::string &text) {
        std::optional<std::string> result;
        from.e2e.seal(from.target, members, id, "text/plain", text,
                      [&](std::optional<std::string> envelope) { result = envelope.value_or(""); });
        run([&] { return result.has_value(); });
        return result;
    }
    // For users whose devices no room lists.
    std::optional<std::string> seal(Device &from, const std::vector<std::string> &users, const std::string &id,
                                    const std::string &text) {
        std::vector<e2e::EndToEnd::Member> members;
        for (const auto &user : users)
            members.push_back({user, {}});
        return sealFor(from, members, id, text);
    }

    // How often by asked the key server for the devices of of (user names without the domain).
    std::size_t fetches(const std::string &by, const std::string &of) const {
        // With by "alice" and of "bob" the text runs from /v1/users/bob%40 to "alice@. Asking for
        // status 200 leaves out the unauthenticated first try, which the server answers with 401,
        // so one fetch counts once.
        return count("/v1/users/" + of + "%40" + KeyDomain + "/bundles\", \"status\": 200, \"user\": \"" + by + "@");
    }

    // The log is read once, so entries added during the search do not change the count. Searching
    // on from one past each hit counts overlapping matches too.
    std::size_t count(const std::string &what) const {
        const auto log = server.requestLog();
        std::size_t found = 0;
        for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            ++found;
        return found;
    }

    // Declared before the devices, so the server is still there while they are destroyed.
    testpeers::KeyServer server;
    std::vector<std::unique_ptr<Device>> devices;
};

TEST_F(KeyServerTest, publishesWithTheAccountsDigestAndAvailabilityFollowsTheServer) {
    auto &alice = add("alice", "alice-pass");
    EXPECT_FALSE(alice.e2e.available(alice.user));
    EXPECT_EQ(publish(alice), true) << server.log();
    EXPECT_TRUE(alice.e2e.available(alice.user));
    EXPECT_EQ(count("\"PUT\""), 2u) << server.requestLog(); // the challenge, then the answer
    // One of the two challenges belongs to the PUT counted above; the other answered a request of
    // a different kind.
    EXPECT_EQ(count("\"status\": 401"), 2u) << server.requestLog();
    // Already there with pre-keys to spare: asked, not sent again.
    EXPECT_EQ(publish(alice), true);
    EXPECT_EQ(count("\"PUT\""), 2u);

    server.stop();
    // A stopped server gives a definite failure, and the availability gained earlier is taken
    // back.
    EXPECT_EQ(publish(alice), false);
    EXPECT_FALSE(alice.e2e.available(alice.user));
}

TEST_F(KeyServerTest, oneTimePreKeysAreHandedOutOnceAndToppedUpWhenFew) {
    auto &alice = add("alice", "alice-pass");
    auto &bob = add("bob", "bob-pass");
    ASSERT_EQ(publish(alice), true);
    // A bare client fetches for bob, with no sessions or remembered lists in between, so each
    // round really takes a pre-key from the server. It works through bob's HTTP client, which run
    // polls.
    e2e::KeyServerClient client([&]() -> http::Client & { return bob.client; });
    std::vector<std::uint32_t> handedOut;
    for (int i = 0; i < 45; ++i) {
        std::optional<e2e::KeyServerClient::Fetched> fetched;
        client.fetch(bob.target, alice.user, {}, [&](const auto &answer) { fetched = answer; });
        ASSERT_TRUE(run([&] { return fetched.has_value(); }));
        ASSERT_EQ(fetched->outcome, e2e::KeyServerClient::Outcome::Ok);
        ASSERT_EQ(fetched->bundles.size(), 1u);
        EXPECT_TRUE(fetched->bundles.front().valid());
        ASSERT_TRUE(fetched->bundles.front().oneTimePreKeyId);
        handedOut.push_back(*fetched->bundles.front().oneTimePreKeyId);
    }
    std::sort(handedOut.begin(), handedOut.end());
    // Sorting brings equal ids side by side, so adjacent_find reaching the end means all 45
    // differ.
    EXPECT_EQ(std::adjacent_find(handedOut.begin(), handedOut.end()), handedOut.end()) << "a pre-key went twice";

    // Five left: the next check adds a batch instead of publishing everything again.
    EXPECT_EQ(publish(alice), true);
    EXPECT_EQ(count("/prekeys\", \"status\": 200"), 1u) << server.requestLog();
    std::optional<e2e::KeyServerClient::Described> described;
    // Only the user in the address changes; the authorization copied along is still bob's.
    auto bobAsAlice = bob.target;
    bobAsAlice.user = alice.user;
    client.describe(bobAsAlice, alice.deviceId(), [&](const auto &answer) { described = answer; });
    ASSERT_TRUE(run([&] { return described.has_value(); }));
    // alice's own record, asked with bob's credentials: refused.
    EXPECT_EQ(described->outcome, e2e::KeyServerClient::Outcome::Refused);
    e2e::KeyServerClient own([&]() -> http::Client & { return alice.client; });
    // Without the reset, run would find the previous answer and return before the new one came.
    described.reset();
    own.describe(alice.target, alice.deviceId(), [&](const auto &answer) { described = answer; });
    ASSERT_TRUE(run([&] { return described.has_value(); }));
    // Of the 50 keys first published, 45 were handed out and 5 stayed; the batch of 50 added by
    // the second publish makes 55.
    EXPECT_EQ(described->oneTimePreKeys, 55);
}

TEST_F(KeyServerTest, wrongCredentialsLeaveTheKeysUnpublished) {
    // The name mallory is local to the test: the device claims to be alice but has the wrong
    // password.
    auto &mallory = add("alice", "not-alices-pass");
    EXPECT_EQ(publish(mallory), false);
    EXPECT_FALSE(mallory.e2e.available(mallory.user));
    // Not one request got through, so the server has neither keys nor a description from this
    // device.
    EXPECT_EQ(count("\"status\": 200"), 0u) << server.requestLog();
}

TEST_F(KeyServerTest, onlyHttpsOrLoopbackAddressesCarryKeys) {
    using Client = e2e::KeyServerClient;
    EXPECT_TRUE(Client::usableUrl("https://keys.example.org/api"));
    EXPECT_TRUE(Client::usableUrl("http://127.0.0.1:8080"));
    EXPECT_TRUE(Client::usableUrl("http://[::1]:8080/keys"));
    EXPECT_FALSE(Client::usableUrl("http://keys.example.org"));
    // The host starts like a loopback address but is an ordinary name that could lead anywhere, so
    // the whole host has to match, not its beginning.
    EXPECT_FALSE(Client::usableUrl("http://127.0.0.1.example.org/"));
    EXPECT_FALSE(Client::usableUrl("ftp://127.0.0.1/"));
    EXPECT_FALSE(Client::usableUrl(""));
}

TEST_F(KeyServerTest, everyDeviceOfTheRecipientsOpensTheMessageAndNobodyElse) {
    auto &alice = add("alice", "alice-pass");
    auto &bobPhone = add("bob", "bob-pass");
    auto &bobDesk = add("bob", "bob-pass");
    auto &carol = add("carol", "carol-pass");
    for (auto *device : {&alice, &bobPhone, &bobDesk, &carol})
        ASSERT_EQ(publish(*device), true);

    // Only bob's name is given. His two devices come from the key server, and the one envelope
    // carries a box for each.
    const auto envelope = seal(alice, {bobPhone.user}, "m1", "the secret plan");
    ASSERT_TRUE(envelope && !envelope->empty());
    EXPECT_EQ(envelope->find("secret plan"), std::string::npos);
    for (auto *bob : {&bobPhone, &bobDesk}) {
        const auto opened = bob->e2e.open(bob->user, alice.user, "m1", *envelope);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->contentType, "text/plain");
        EXPECT_EQ(opened->content, "the secret plan");
        // Each box opens once.
        EXPECT_FALSE(bob->e2e.open(bob->user, alice.user, "m1", *envelope));
    }
    EXPECT_FALSE(carol.e2e.open(carol.user, alice.user, "m1", *envelope));
    // Both devices of bob were told; the second message needs neither a new bundle nor the list again.
    const auto bundlesBefore = count("/bundles\", \"status\": 200");
    ASSERT_TRUE(seal(alice, {bobPhone.user}, "m2", "second"));
    EXPECT_EQ(count("/bundles\", \"status\": 200"), bundlesBefore);
    // And bob answers in the sessions alice started.
    const auto reply = seal(bobDesk, {alice.user}, "r1", "got it");
    ASSERT_TRUE(reply && !reply->empty());
    const auto opened = alice.e2e.open(alice.user, bobDesk.user, "r1", *reply);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->content, "got it");
}

TEST_F(KeyServerTest, deviceAddedLaterReadsLaterMessagesOnly) {
    auto &alice = add("alice", "alice-pass");
    auto &bobPhone = add("bob", "bob-pass");
    ASSERT_EQ(publish(alice), true);
    ASSERT_EQ(publish(bobPhone), true);
    const auto before = seal(alice, {bobPhone.user}, "m1", "before the new device");
    ASSERT_TRUE(before && !before->empty());

    auto &bobLaptop = add("bob", "bob-pass");
    ASSERT_EQ(publish(bobLaptop), true);
    // The room lists the new device.
    const auto after =
        sealFor(alice, {{bobPhone.user, {bobPhone.deviceId(), bobLaptop.deviceId()}}}, "m2", "after the new device");
    ASSERT_TRUE(after && !after->empty());
    // The first envelope was sealed before the laptop existed and so holds no box for it.
    EXPECT_FALSE(bobLaptop.e2e.open(bobLaptop.user, alice.user, "m1", *before));
    const auto opened = bobLaptop.e2e.open(bobLaptop.user, alice.user, "m2", *after);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->content, "after the new device");
    // An envelope opens only under the id it was sealed with, so the pointer comparison picks the
    // matching one. The phone has opened neither until now, which shows that the new device took
    // nothing from it.
    for (const auto *envelope : {&*before, &*after})
        EXPECT_TRUE(bobPhone.e2e.open(bobPhone.user, alice.user, envelope == &*before ? "m1" : "m2", *envelope));
}

TEST_F(KeyServerTest, forgedOrMisattributedEnvelopesDoNotOpenAndLeaveTheRealOneIntact) {
    auto &alice = add("alice", "alice-pass");
    auto &bob = add("bob", "bob-pass");
    ASSERT_EQ(publish(alice), true);
    ASSERT_EQ(publish(bob), true);
    const auto envelope = seal(alice, {bob.user}, "m1", "hello");
    ASSERT_TRUE(envelope && !envelope->empty());

    // Reading, altering and writing again gives an envelope that is still well formed, so the
    // refusal has to come from the check of the payload and not from the parser.
    auto parsed = e2e::Envelope::read(*envelope);
    ASSERT_TRUE(parsed);
    auto payloadChanged = *parsed;
    payloadChanged.payload[0] ^= 0x01;
    auto truncated = *parsed;
    truncated.payload.resize(truncated.payload.size() / 2);
    struct Forgery {
        const char *name;
        std::string sender;
        std::string messageId;
        std::string text;
    };
    // The first two rows use the real envelope unchanged, so what fails there is the sender or the
    // message id alone. Both must therefore be bound to the encrypted content.
    const std::vector<Forgery> forgeries{
        {"another sender claims it", "sip:carol@example.org", "m1", *envelope},
        {"another message id", alice.user, "m2", *envelope},
        {"payload changed", alice.user, "m1", payloadChanged.write()},
        {"payload truncated", alice.user, "m1", truncated.write()},
        {"cut in the middle", alice.user, "m1", envelope->substr(0, envelope->size() / 2)},
        {"not an envelope", alice.user, "m1", "hello"},
    };
    // The forgeries come before the real message on purpose. A box opens once, so a forgery that
    // used it up would make the real open below fail.
    for (const auto &forgery : forgeries)
        EXPECT_FALSE(bob.e2e.open(bob.user, forgery.sender, forgery.messageId, forgery.text)) << forgery.name;
    // Refusals that happen before the box is used leave it for the real message.
    const auto opened = bob.e2e.open(bob.user, alice.user, "m1", *envelope);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->content, "hello");
}

TEST_F(KeyServerTest, nothingIsSealedWithoutTheKeyServer) {
    auto &alice = add("alice", "alice-pass");
    auto &bob = add("bob", "bob-pass");
    ASSERT_EQ(publish(alice), true);
    ASSERT_EQ(publish(bob), true);
    server.stop();
    // Alice has not sealed for bob before, so she needs his bundles from the server. The empty
    // text means that sealing was refused; a missing answer would have no value and fail the
    // comparison.
    EXPECT_EQ(seal(alice, {bob.user}, "m1", "hello"), "");
    // Nobody to seal for is no reason to send in clear either.
    EXPECT_EQ(seal(alice, {}, "m2", "hello"), "");
}

TEST_F(KeyServerTest, newIdentityOfAKnownDeviceIsSeenAndGetsANewSession) {
    auto &alice = add("alice", "alice-pass");
    auto &bob = add("bob", "bob-pass");
    ASSERT_EQ(publish(alice), true);
    ASSERT_EQ(publish(bob), true);
    auto first = seal(alice, {bob.user}, "m1", "before");
    ASSERT_TRUE(first && bob.e2e.open(bob.user, alice.user, "m1", *first));
    // The address is made from the user and the device id. Regeneration keeps the id, so this same
    // address names the device before and after it.
    const std::string bobDevice = e2e::deviceAddress(bob.user, bob.deviceId());
    EXPECT_EQ(alice.e2e.trust().levelOf(bobDevice), SecurityLevel::EndToEndEncrypted);

    // The new identity is at first known to bob's own store alone; the publish that follows is
    // what lets alice meet it.
    bob.e2e.identities().regenerate(bob.user);
    ASSERT_EQ(publish(bob), true);
    // Alice's list of bob's devices is past its age: she asks again and meets the new identity.
    alice.e2e.setDeviceListMaxAge(0s);
    auto second = seal(alice, {bob.user}, "m2", "after");
    ASSERT_TRUE(second && !second->empty());
    const auto opened = bob.e2e.open(bob.user, alice.user, "m2", *second);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->content, "after");
    // The change lowers the trust level but does not stop the message, which was sealed for the
    // new identity and opened above.
    EXPECT_EQ(alice.e2e.trust().levelOf(bobDevice), SecurityLevel::Unsafe);
}

// A user's device list is asked for once and kept while nothing says it moved. Each row starts from a list alice
// has, does what the row says, and counts the lists she asks for when she seals three more messages; every device of
// bob's opens them.
TEST_F(KeyServerTest, deviceListsAreAskedForAgainOnlyWhenTheyMayHaveMoved) {
    // The fetches expected are for all three messages together, not for each one.
    struct Case {
        const char *name;
        std::size_t fetches;
        // What happens before the three messages; may add a device of bob's that the room lists.
        std::function<void(Device &alice, std::vector<Device *> &bobs, std::vector<std::string> &roomDevices)>
            meanwhile;
    };
    // With a maximum age of zero every message asks again, which makes 3. In the two laptop rows
    // the first message fetches the new list and the other two use it, which makes 1.
    const std::vector<Case> cases{
        {"nothing moved", 0, [](Device &, std::vector<Device *> &, std::vector<std::string> &) {}},
        {"the list is past its age", 3,
         [](Device &alice, std::vector<Device *> &, std::vector<std::string> &) { alice.e2e.setDeviceListMaxAge(0s); }},
        {"the room lists a device the list lacks", 1,
         [this](Device &, std::vector<Device *> &bobs, std::vector<std::string> &roomDevices) {
             // The laptop is added to both lists: bobs, so that it must open the three messages,
             // and roomDevices, so that alice is told of it when she seals.
             auto &laptop = add("bob", "bob-pass");
             ASSERT_EQ(publish(laptop), true);
             bobs.push_back(&laptop);
             roomDevices.push_back(laptop.deviceId());
         }},
        {"a device the list lacks writes", 1,
         [this](Device &alice, std::vector<Device *> &bobs, std::vector<std::string> &) {
             // Here roomDevices stays as it was, so alice can learn of the laptop only from the
             // message she opens. The laptop's own request for alice's devices is not counted, as
             // the row counts what alice asks about bob.
             auto &laptop = add("bob", "bob-pass");
             ASSERT_EQ(publish(laptop), true);
             bobs.push_back(&laptop);
             const auto hello = seal(laptop, {alice.user}, "hello", "from the laptop");
             ASSERT_TRUE(hello && !hello->empty());
             ASSERT_TRUE(alice.e2e.open(alice.user, laptop.user, "hello", *hello));
         }},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // Fresh devices each time; those of the rows before stay at the server, as devices not in use do.
        devices.clear();
        // The names refer to new objects in each round, because the devices of the round before
        // have just been destroyed.
        auto &alice = add("alice", "alice-pass");
        auto &bob = add("bob", "bob-pass");
        ASSERT_EQ(publish(alice), true);
        ASSERT_EQ(publish(bob), true);
        std::vector<std::string> roomDevices{bob.deviceId()};
        // The server and its log last through all rows, so counts are compared with a starting
        // value and not with fixed numbers.
        const auto initial = fetches("alice", "bob");
        ASSERT_TRUE(sealFor(alice, {{bob.user, roomDevices}}, "first", "first"));
        ASSERT_EQ(fetches("alice", "bob"), initial + 1) << server.requestLog();
        std::vector<Device *> bobs{&bob};
        row.meanwhile(alice, bobs, roomDevices);
        // Taken after the row's event, so that requests made during it are not charged to the
        // three messages.
        const auto before = fetches("alice", "bob");
        for (int i = 0; i < 3; ++i) {
            const std::string id = "m" + std::to_string(i);
            const auto envelope = sealFor(alice, {{bob.user, roomDevices}}, id, "message " + std::to_string(i));
            ASSERT_TRUE(envelope && !envelope->empty());
            // A device added by the row is in this list too, so a list left out of date shows as a
            // message it cannot open.
            for (auto *device : bobs)
                EXPECT_TRUE(device->e2e.open(device->user, alice.user, id, *envelope)) << id;
        }
        EXPECT_EQ(fetches("alice", "bob") - before, row.fetches) << server.requestLog();
    }
}

// A faulty key server that lists carol's devices when asked for bob's.
class MisdirectingKeyServerTest : public KeyServerTest {
protected:
    // The first name of the pair is the user asked for, the second the one whose devices are
    // returned: a request for bob brings carol's.
    MisdirectingKeyServerTest() : KeyServerTest({{"bob", "carol"}}) {}
};

TEST_F(MisdirectingKeyServerTest, devicesOfAnotherUserAreNeitherSealedForNorTrusted) {
    auto &alice = add("alice", "alice-pass");
    auto &bob = add("bob", "bob-pass");
    auto &carol = add("carol", "carol-pass");
    // Publishing still works for all three, as only the lookup is misdirected.
    for (Device *device : {&alice, &bob, &carol})
        ASSERT_EQ(publish(*device), true) << server.log();

    // No device the server lists is bound to bob: nothing can be sealed for him.
    const auto forBob = seal(alice, {bob.user}, "m1", "secret for bob only");
    ASSERT_TRUE(forBob);
    EXPECT_EQ(*forBob, "");
    EXPECT_FALSE(carol.e2e.open(carol.user, alice.user, "m1", *forBob));
    // The devices offered for bob are not merely skipped when sealing but never recorded under his
    // name. Otherwise carol's device could later pass for one of his.
    EXPECT_TRUE(alice.e2e.trust().devicesOf(bob.user).empty());
    EXPECT_EQ(alice.e2e.trust().levelOf(e2e::deviceAddress(bob.user, carol.deviceId())), SecurityLevel::None);

    // Carol's own devices, asked for under her name, are hers.
    const auto forCarol = seal(alice, {carol.user}, "m2", "for carol");
    ASSERT_TRUE(forCarol && !forCarol->empty());
    const auto opened = carol.e2e.open(carol.user, alice.user, "m2", *forCarol);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->content, "for carol");
}

} // namespace
} // namespace parlovox::test
