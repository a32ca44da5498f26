/*
 * Checks that a user's device keys are made once, survive in the database and are replaced
 * together when the identity is regenerated. The tests ask an IdentityStore for a user's device,
 * which is created on first request, and then for batches of one-time pre-keys belonging to it.
 * Opening a second store on the same file plays the part of a restart. Keys are looked up by user
 * and id, so two users of one database stay apart.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/identity_store.hh"
#include "support/log_capture.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using e2e::IdentityStore;

// Calls with the same folder open the same engine.db, which is how a test gets a second store that
// sees the first one's data.
std::shared_ptr<storage::Database> openStore(const TempFolder &folder) {
    return storage::Database::open(folder.file("engine.db"), {IdentityStore::schema()});
}

bool logHolds(const LogCapture &capture, const std::string &text) {
    const auto lines = capture.lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const CapturedLine &line) { return line.message.find(text) != std::string::npos; });
}

TEST(IdentityStore, deviceIsMadeOnceAndComesBackAfterARestart) {
    TempFolder folder;
    // Capturing starts before the first store exists, so the making of the keys is covered as well
    // as their reloading.
    ScopedLogCapture capture;
    e2e::LocalDevice first;
    std::vector<e2e::OneTimePreKey> keys;
    {
        // The inner block ends the first store before the second one opens the file, while the
        // copies in first and keys stay for comparison.
        IdentityStore store(openStore(folder));
        first = store.device("sip:alice@example.org");
        EXPECT_EQ(store.device("sip:alice@example.org").publicIdentity(), first.publicIdentity());
        keys = store.createOneTimePreKeys("sip:alice@example.org", 5);
        EXPECT_EQ(keys.size(), 5u);
    }
    EXPECT_EQ(fileMode(folder.file("engine.db")), 0600u);
    IdentityStore again(openStore(folder));
    const auto reloaded = again.device("sip:alice@example.org");
    EXPECT_EQ(reloaded.id, first.id);
    EXPECT_EQ(reloaded.identity.privateKey, first.identity.privateKey);
    EXPECT_EQ(reloaded.signing.privateKey, first.signing.privateKey);
    EXPECT_EQ(reloaded.signedPreKey.key.publicKey, first.signedPreKey.key.publicKey);
    // The private half is compared, since that is what opening a message needs after a restart.
    for (const auto &key : keys) {
        const auto kept = again.oneTimePreKey("sip:alice@example.org", key.id);
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->privateKey, key.key.privateKey);
    }
    // Another user of the same core has a device of its own.
    EXPECT_NE(again.device("sip:bob@example.org").id, first.id);
    // No secret reaches the log, in any spelling the store uses.
    for (const auto *secret :
         {&first.identity.privateKey, &first.signing.privateKey, &first.signedPreKey.key.privateKey})
        EXPECT_FALSE(logHolds(*capture, e2e::base64(*secret)));
}

TEST(IdentityStore, signedPreKeyIsSignedByTheIdentity) {
    TempFolder folder;
    IdentityStore store(openStore(folder));
    const auto device = store.device("sip:alice@example.org");
    // The signed message is put together from the identity key, the pre-key's id and its public
    // key. The signature is checked with the signing key, a pair separate from the identity's
    // agreement key.
    const auto message =
        e2e::signedPreKeyMessage(device.identity.publicKey, device.signedPreKey.id, device.signedPreKey.key.publicKey);
    EXPECT_TRUE(e2e::verify(device.signing.publicKey, message, device.signedPreKey.signature));
    // Signed for this identity only: another agreement key with the same pre-key does not verify.
    const auto other = e2e::generateX25519();
    // Id, pre-key and signature are unchanged here; only the identity key differs, so that alone
    // must make the check fail.
    EXPECT_FALSE(e2e::verify(
        device.signing.publicKey,
        e2e::signedPreKeyMessage(other.publicKey, device.signedPreKey.id, device.signedPreKey.key.publicKey),
        device.signedPreKey.signature));
}

TEST(IdentityStore, oneTimePreKeysAreUsedOnceAndRegenerationReplacesEverything) {
    TempFolder folder;
    IdentityStore store(openStore(folder));
    const std::string user = "sip:alice@example.org";
    const auto before = store.device(user);
    const auto keys = store.createOneTimePreKeys(user, 3);
    ASSERT_EQ(keys.size(), 3u);
    // Ids keep rising across batches, so a key the server still hands out is never shadowed.
    const auto more = store.createOneTimePreKeys(user, 2);
    ASSERT_EQ(more.size(), 2u);
    EXPECT_GT(more.front().id, keys.back().id);
    ASSERT_TRUE(store.oneTimePreKey(user, keys[1].id));
    EXPECT_EQ(store.oneTimePreKey(user, keys[1].id)->privateKey, keys[1].key.privateKey);
    // Consuming removes this one id: its neighbour from the same batch and a key of the later
    // batch can still be found.
    store.consumeOneTimePreKey(user, keys[1].id);
    EXPECT_FALSE(store.oneTimePreKey(user, keys[1].id));
    EXPECT_TRUE(store.oneTimePreKey(user, keys[0].id) && store.oneTimePreKey(user, more[1].id));

    // Regeneration keeps the device id, so others see the same device with new keys. One-time
    // pre-keys of the old identity go with it, both batches alike.
    const auto after = store.regenerate(user);
    EXPECT_NE(after.publicIdentity(), before.publicIdentity());
    EXPECT_EQ(after.id, before.id);
    for (const auto &key : {keys[0], more[0], more[1]})
        EXPECT_FALSE(store.oneTimePreKey(user, key.id));
    // The lookup uses the new id but the comparison is on the key itself, so an old key kept under
    // a reused id would be noticed.
    const auto signedPreKey = store.signedPreKey(user, after.signedPreKey.id);
    ASSERT_TRUE(signedPreKey);
    EXPECT_NE(signedPreKey->publicKey, before.signedPreKey.key.publicKey);
    EXPECT_EQ(store.device(user).publicIdentity(), after.publicIdentity());
}

} // namespace
} // namespace parlovox::test
