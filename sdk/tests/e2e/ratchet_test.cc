/*
 * Checks the message ratchet on its own, then the session cipher that runs on top of stored
 * identities and sessions. The ratchet tests pass sealed messages by hand between the two sides of
 * a Pair, so the order of the calls is the order of delivery, and losses, replays and late
 * arrivals are simply written out. The cipher tests do the same with two Devices, each side having
 * its own database file, and start a session from a bundle built out of the other side's identity
 * store. Opening a message changes the receiver's state, so within a test the expectations build
 * on each other and cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/identity_store.hh"
#include "e2e/session_cipher.hh"
#include "e2e/session_store.hh"
#include "e2e/x3dh.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using e2e::Bytes;
using e2e::Ratchet;

Bytes text(const std::string &value) {
    return Bytes(value.begin(), value.end());
}

// A pair of ratchets as X3DH leaves them between a fresh initiator and responder.
struct Pair {
    // Both sides must get the same secret and associated data. The responder is given the whole
    // key pair, the initiator just its public half.
    Pair() {
        const Bytes secret = e2e::randomBytes(32);
        const auto responderKey = e2e::generateX25519();
        const Bytes associated = e2e::randomBytes(128);
        alice = Ratchet::initiator(secret, responderKey.publicKey, associated);
        bob = Ratchet::responder(secret, responderKey, associated);
    }
    // Members are built before the constructor body runs, so these ratchets made from empty input
    // merely hold the place until the body assigns the real ones.
    Ratchet alice = Ratchet::responder({}, {}, {});
    Ratchet bob = Ratchet::responder({}, {}, {});
};

// Turns a refusal into nullopt, so a test can compare the result with a string directly or use
// EXPECT_FALSE for a refusal. A message that opens to empty text would still count as opened.
std::optional<std::string> opened(Ratchet &ratchet, const Ratchet::Sealed &sealed) {
    auto plain = ratchet.decrypt(sealed.header, sealed.ciphertext);
    if (!plain)
        return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

struct DeliveryCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // characters gtest accepts there.
    const char *name;
    // Each index in arrival must be from 0 to sent - 1, as it is used on the vector without a
    // check.
    int sent;
    // Indices of the sent messages in the order they arrive; missing ones are lost.
    std::vector<int> arrival;
};

class RatchetDelivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(RatchetDelivery, everyArrivingMessageOpensOnce) {
    const auto &param = GetParam();
    Pair pair;
    std::vector<Ratchet::Sealed> sent;
    // Everything is sealed before anything is delivered, so all the messages belong to one sending
    // chain whatever the arrival order.
    for (int i = 0; i < param.sent; ++i)
        sent.push_back(pair.alice.encrypt(text("message " + std::to_string(i))));
    // In "shuffled" the arrival of 2 makes bob pass over 0 and 1, and that of 5 makes him pass
    // over 3 and 4. Messages 0, 1, 4 and 3 then open with the keys kept for them.
    for (const int index : param.arrival) {
        EXPECT_EQ(opened(pair.bob, sent[static_cast<std::size_t>(index)]), "message " + std::to_string(index)) << index;
        // The same message again is a replay, whatever came before it.
        EXPECT_FALSE(opened(pair.bob, sent[static_cast<std::size_t>(index)])) << index;
    }
    // The answer turns the ratchet; the first side reads it and its next message still reaches the other.
    const auto answer = pair.bob.encrypt(text("answer"));
    // Alice has to open the answer before she seals "after", otherwise that message would still go
    // out on her old chain and the turn would not be tested. In the lossy cases this also shows
    // that messages which never arrive do not hold up the conversation.
    EXPECT_EQ(opened(pair.alice, answer), "answer");
    EXPECT_EQ(opened(pair.bob, pair.alice.encrypt(text("after"))), "after");
}

INSTANTIATE_TEST_SUITE_P(Orders, RatchetDelivery,
                         ::testing::Values(DeliveryCase{"inOrder", 4, {0, 1, 2, 3}},
                                           DeliveryCase{"reversed", 4, {3, 2, 1, 0}},
                                           DeliveryCase{"shuffled", 6, {2, 0, 5, 1, 4, 3}},
                                           DeliveryCase{"lostInTheMiddle", 5, {0, 3, 4}},
                                           DeliveryCase{"lostAtTheStart", 3, {2}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Ratchet, lateMessagesOfAnEarlierChainOpenAfterTheRatchetTurned) {
    Pair pair;
    const auto first = pair.alice.encrypt(text("first"));
    const auto second = pair.alice.encrypt(text("second"));
    EXPECT_EQ(opened(pair.bob, first), "first");
    EXPECT_EQ(opened(pair.alice, pair.bob.encrypt(text("reply"))), "reply");
    // Alice has read the reply by now, so this goes out on a new chain. Bob meets that chain while
    // "second" is still outstanding, and must keep its key when he moves over.
    const auto third = pair.alice.encrypt(text("third"));
    // "second" belongs to the chain before the turn; it still opens after "third".
    EXPECT_EQ(opened(pair.bob, third), "third");
    EXPECT_EQ(opened(pair.bob, second), "second");
}

TEST(Ratchet, gapWiderThanTheWindowIsRefusedAndLeavesTheStateAsItWas) {
    Pair pair;
    std::vector<Ratchet::Sealed> sent;
    // The bound is inclusive, so MaxSkip + 2 messages are sealed, numbered 0 to MaxSkip + 1.
    for (std::uint32_t i = 0; i <= Ratchet::MaxSkip + 1; ++i)
        sent.push_back(pair.alice.encrypt(text(std::to_string(i))));
    // Message MaxSkip+1 needs MaxSkip+1 keys skipped: one too many.
    EXPECT_FALSE(opened(pair.bob, sent.back()));
    // Exactly the window still works, and the refusal changed nothing before it.
    EXPECT_EQ(opened(pair.bob, sent[Ratchet::MaxSkip]), std::to_string(Ratchet::MaxSkip));
    // Opening message MaxSkip left the keys of 0 to MaxSkip - 1 waiting, which fills the window
    // exactly. The oldest of them must still be there.
    EXPECT_EQ(opened(pair.bob, sent[0]), "0");
    // The message refused at first is now the next one in order and needs no skipping. It also
    // shows that a refused message is not remembered as a replay.
    EXPECT_EQ(opened(pair.bob, sent.back()), std::to_string(Ratchet::MaxSkip + 1));
}

TEST(Ratchet, tamperedOrTruncatedMessagesAreRefusedWithoutHarm) {
    Pair pair;
    const auto sealed = pair.alice.encrypt(text("the real one"));
    auto flipped = sealed;
    // One changed bit is enough to make authentication fail.
    flipped.ciphertext[0] ^= 0x01;
    auto truncated = sealed;
    truncated.ciphertext.resize(truncated.ciphertext.size() - 1);
    auto renumbered = sealed;
    // The message was sealed as number 0. Claiming 1 makes bob look to another place in the chain,
    // and he must not stay there after the refusal.
    renumbered.header.number = 1;
    auto otherKey = sealed;
    // An unknown ratchet key looks like a turn of the ratchet, so bob has to try a new chain and
    // drop it again when the message does not open.
    otherKey.header.ratchetKey = e2e::generateX25519().publicKey;
    // The same bob gets all four in a row, so harm done by any one of them would show when the
    // genuine message is opened below.
    for (const auto *forged : {&flipped, &truncated, &renumbered, &otherKey})
        EXPECT_FALSE(opened(pair.bob, *forged));
    EXPECT_EQ(opened(pair.bob, sealed), "the real one");
}

TEST(Ratchet, stateSurvivesBeingStoredInTheMiddleOfAConversation) {
    Pair pair;
    const auto early = pair.alice.encrypt(text("early"));
    const auto skippedOver = pair.alice.encrypt(text("skipped over"));
    const auto later = pair.alice.encrypt(text("later"));
    EXPECT_EQ(opened(pair.bob, early), "early");
    EXPECT_EQ(opened(pair.bob, later), "later");
    // Bob has opened the first and third messages here, so what is stored includes one key kept
    // for the message in between.
    auto bob = Ratchet::deserialize(pair.bob.serialize());
    auto alice = Ratchet::deserialize(pair.alice.serialize());
    // The results are dereferenced below, so the test has to stop here if either is empty.
    ASSERT_TRUE(bob && alice);
    // The skipped key came along; a replay is still refused.
    EXPECT_EQ(opened(*bob, skippedOver), "skipped over");
    EXPECT_FALSE(opened(*bob, later));
    EXPECT_EQ(opened(*alice, bob->encrypt(text("reply"))), "reply");
    // Text that cannot be read gives an empty result, which the caller has to check.
    EXPECT_FALSE(Ratchet::deserialize("r1 garbage"));
    EXPECT_FALSE(Ratchet::deserialize(""));
}

// Two devices with their own stores, as two cores have.
struct Devices {
    Devices()
        : aliceDb(storage::Database::open(aliceFolder.file("a.db"), schemas())),
          bobDb(storage::Database::open(bobFolder.file("b.db"), schemas())), aliceIds(aliceDb), bobIds(bobDb),
          aliceSessions(aliceDb), bobSessions(bobDb), aliceCipher(aliceIds, aliceSessions),
          bobCipher(bobIds, bobSessions) {}
    // Static, so that the restart test can open its own files with the same schemas. Both stores
    // of one side share a single database.
    static std::vector<storage::Schema> schemas() {
        return {e2e::IdentityStore::schema(), e2e::SessionStore::schema()};
    }
    // What the key server would hand out for the device of user, with one of its one-time pre-keys when asked.
    static e2e::PeerBundle bundleOf(e2e::IdentityStore &ids, const std::string &user, bool withOneTime) {
        const auto device = ids.device(user);
        // The values are matched to the fields by position, so a change to the order of fields in
        // PeerBundle must be followed here. The last two stand for the one-time pre-key and stay
        // empty unless it is asked for.
        e2e::PeerBundle bundle{user,
                               device.id,
                               device.identity.publicKey,
                               device.signing.publicKey,
                               device.signedPreKey.id,
                               device.signedPreKey.key.publicKey,
                               device.signedPreKey.signature,
                               {},
                               {}};
        if (withOneTime) {
            // The key is created in the owner's own store, where the owner can find it again by
            // its id when the first message names it.
            const auto key = ids.createOneTimePreKeys(user, 1).front();
            bundle.oneTimePreKeyId = key.id;
            bundle.oneTimePreKey = key.key.publicKey;
        }
        return bundle;
    }
    std::string aliceDevice() { return aliceIds.device(Alice).id; }
    std::string bobDevice() { return bobIds.device(Bob).id; }

    static constexpr const char *Alice = "sip:alice@example.org";
    static constexpr const char *Bob = "sip:bob@example.org";
    // Members are built in the order they are declared: folders, databases, stores, ciphers. Each
    // needs the ones before it, and destruction runs backwards, so the databases are let go before
    // their folders.
    TempFolder aliceFolder, bobFolder;
    std::shared_ptr<storage::Database> aliceDb, bobDb;
    e2e::IdentityStore aliceIds, bobIds;
    e2e::SessionStore aliceSessions, bobSessions;
    e2e::SessionCipher aliceCipher, bobCipher;
};

// The callback accepts whatever bytes the cipher shows it, so a nullopt from here is never due to
// that check saying no.
std::optional<std::string> openedBy(e2e::SessionCipher &cipher, const std::string &me, const std::string &peer,
                                    const std::string &peerDevice, const e2e::KeyBox &box) {
    auto result = cipher.open(me, peer, peerDevice, box, [](const Bytes &) { return true; });
    if (!result)
        return std::nullopt;
    return std::string(result->plain.begin(), result->plain.end());
}

TEST(SessionCipher, firstMessageStartsTheSessionAndUsesTheOneTimePreKeyOnce) {
    for (const bool withOneTime : {true, false}) {
        SCOPED_TRACE(withOneTime ? "one-time pre-key" : "signed pre-key only");
        // Made anew in each pass, so the run without a one-time pre-key does not find a session
        // left by the run with one.
        Devices d;
        auto bundle = Devices::bundleOf(d.bobIds, Devices::Bob, withOneTime);
        ASSERT_TRUE(d.aliceCipher.start(Devices::Alice, bundle));
        const auto first = d.aliceCipher.seal(Devices::Alice, d.bobDevice(), text("hello bob"));
        const auto second = d.aliceCipher.seal(Devices::Alice, d.bobDevice(), text("still there?"));
        ASSERT_TRUE(first && second);
        // Until bob answers, every message tells how the session began.
        EXPECT_TRUE(first->preKey && second->preKey);
        // The second message arrives first and sets up bob's session. The first one also carries
        // the session start, but must open in the session that now exists, as its one-time pre-key
        // is already spent.
        EXPECT_EQ(openedBy(d.bobCipher, Devices::Bob, Devices::Alice, d.aliceDevice(), *second), "still there?");
        EXPECT_EQ(openedBy(d.bobCipher, Devices::Bob, Devices::Alice, d.aliceDevice(), *first), "hello bob");
        if (withOneTime) {
            EXPECT_FALSE(d.bobIds.oneTimePreKey(Devices::Bob, *bundle.oneTimePreKeyId));
        }
        // A replay of the first message, session and pre-key used: refused.
        EXPECT_FALSE(openedBy(d.bobCipher, Devices::Bob, Devices::Alice, d.aliceDevice(), *first));

        const auto reply = d.bobCipher.seal(Devices::Bob, d.aliceDevice(), text("hi alice"));
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->preKey);
        // Called directly instead of through openedBy, because the sender's identity in the result
        // is needed as well as the fact that it opened.
        const auto identity =
            d.aliceCipher.open(Devices::Alice, Devices::Bob, d.bobDevice(), *reply, [](const Bytes &) { return true; });
        ASSERT_TRUE(identity);
        EXPECT_EQ(identity->identity, d.bobIds.device(Devices::Bob).publicIdentity());
        const auto third = d.aliceCipher.seal(Devices::Alice, d.bobDevice(), text("answered"));
        ASSERT_TRUE(third);
        // Bob's reply proved to alice that he has the session, so she stops sending the start
        // along.
        EXPECT_FALSE(third->preKey);
        EXPECT_EQ(openedBy(d.bobCipher, Devices::Bob, Devices::Alice, d.aliceDevice(), *third), "answered");
    }
}

TEST(SessionCipher, bundleWithABadSignatureStartsNothing) {
    Devices d;
    // The bundle is genuine apart from the key replaced below, so the signature that no longer
    // matches is the sole reason for the refusal.
    auto bundle = Devices::bundleOf(d.bobIds, Devices::Bob, true);
    // A server that swapped in its own pre-key cannot sign it with bob's identity.
    bundle.signedPreKey = e2e::generateX25519().publicKey;
    EXPECT_FALSE(d.aliceCipher.start(Devices::Alice, bundle));
    // A refused start must leave no half-made session behind, so there is nothing to seal with.
    EXPECT_FALSE(d.aliceCipher.seal(Devices::Alice, bundle.device, text("anyone there?")));
}

TEST(SessionCipher, crossingStartsConvergeOnOneSession) {
    Devices d;
    ASSERT_TRUE(d.aliceCipher.start(Devices::Alice, Devices::bundleOf(d.bobIds, Devices::Bob, true)));
    ASSERT_TRUE(d.bobCipher.start(Devices::Bob, Devices::bundleOf(d.aliceIds, Devices::Alice, true)));
    // Both are sealed before either is opened, so each side receives the other's start while
    // already holding a session of its own.
    const auto fromAlice = d.aliceCipher.seal(Devices::Alice, d.bobDevice(), text("a1"));
    const auto fromBob = d.bobCipher.seal(Devices::Bob, d.aliceDevice(), text("b1"));
    ASSERT_TRUE(fromAlice && fromBob);
    EXPECT_EQ(openedBy(d.bobCipher, Devices::Bob, Devices::Alice, d.aliceDevice(), *fromAlice), "a1");
    EXPECT_EQ(openedBy(d.aliceCipher, Devices::Alice, Devices::Bob, d.bobDevice(), *fromBob), "b1");
    // Several rounds in both directions, because a disagreement about which session to use might
    // show up only after the first exchange.
    for (int round = 0; round < 3; ++round) {
        const auto a = d.aliceCipher.seal(Devices::Alice, d.bobDevice(), text("a"));
        ASSERT_TRUE(a);
        EXPECT_EQ(openedBy(d.bobCipher, Devices::Bob, Devices::Alice, d.aliceDevice(), *a), "a") << round;
        const auto b = d.bobCipher.seal(Devices::Bob, d.aliceDevice(), text("b"));
        ASSERT_TRUE(b);
        EXPECT_EQ(openedBy(d.aliceCipher, Devices::Alice, Devices::Bob, d.bobDevice(), *b), "b") << round;
    }
}

TEST(SessionCipher, restartBetweenMessagesKeepsTheSessionGoing) {
    // The folders live outside the block below, so the files remain when the first databases,
    // stores and ciphers are gone.
    TempFolder aliceFolder, bobFolder;
    std::optional<e2e::KeyBox> early, late;
    std::string aliceDevice, bobDevice;
    {
        auto aliceDb = storage::Database::open(aliceFolder.file("a.db"), Devices::schemas());
        auto bobDb = storage::Database::open(bobFolder.file("b.db"), Devices::schemas());
        e2e::IdentityStore aliceIds(aliceDb), bobIds(bobDb);
        e2e::SessionStore aliceSessions(aliceDb), bobSessions(bobDb);
        e2e::SessionCipher alice(aliceIds, aliceSessions), bob(bobIds, bobSessions);
        aliceDevice = aliceIds.device(Devices::Alice).id;
        bobDevice = bobIds.device(Devices::Bob).id;
        ASSERT_TRUE(alice.start(Devices::Alice, Devices::bundleOf(bobIds, Devices::Bob, true)));
        early = alice.seal(Devices::Alice, bobDevice, text("before the restart"));
        late = alice.seal(Devices::Alice, bobDevice, text("arrives after it"));
        ASSERT_TRUE(early && late);
        // Opening the later message first means that bob's store must hold the key of the earlier
        // one when the block ends.
        EXPECT_EQ(openedBy(bob, Devices::Bob, Devices::Alice, aliceDevice, *late), "arrives after it");
    }
    auto aliceDb = storage::Database::open(aliceFolder.file("a.db"), Devices::schemas());
    auto bobDb = storage::Database::open(bobFolder.file("b.db"), Devices::schemas());
    e2e::IdentityStore aliceIds(aliceDb), bobIds(bobDb);
    e2e::SessionStore aliceSessions(aliceDb), bobSessions(bobDb);
    e2e::SessionCipher alice(aliceIds, aliceSessions), bob(bobIds, bobSessions);
    // This needs the skipped key from the file, and the refusal after it needs the stored record
    // that "late" was already used.
    EXPECT_EQ(openedBy(bob, Devices::Bob, Devices::Alice, aliceDevice, *early), "before the restart");
    EXPECT_FALSE(openedBy(bob, Devices::Bob, Devices::Alice, aliceDevice, *late));
    const auto reply = bob.seal(Devices::Bob, aliceDevice, text("reply"));
    ASSERT_TRUE(reply);
    // Alice has received nothing before the restart, so this shows that the session she started is
    // also read back from her file.
    EXPECT_EQ(openedBy(alice, Devices::Alice, Devices::Bob, bobDevice, *reply), "reply");
}

} // namespace
} // namespace parlovox::test
