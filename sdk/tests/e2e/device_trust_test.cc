/*
 * Drives a DeviceTrust through key sightings and user verifications and checks the security level
 * it then reports for a device address. Observing an identity key returns how that key compares
 * with the one held for the device, while marking a device or a call as verified raises a level.
 * The first three tests keep their records in an in-memory database, and the last one writes a
 * file and opens it again. Order matters throughout, since what a call yields depends on the keys
 * and verifications recorded before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/device_trust.hh"
#include "storage/database.hh"
#include "support/temp_folder.hh"

using parlovox::SecurityLevel;
using parlovox::e2e::DeviceTrust;
using parlovox::storage::Database;
using namespace parlovox::test;

namespace {

const std::string Alice = "sip:alice@example.org";
// Both addresses belong to Alice and differ only in the gr parameter, so levels must be kept by
// full device address and not by user.
const std::string Phone = "sip:alice@example.org;gr=urn:uuid:phone";
const std::string Laptop = "sip:alice@example.org;gr=urn:uuid:laptop";
const std::vector<uint8_t> KeyA(32, 0xa1);
const std::vector<uint8_t> KeyB(32, 0xb2);

} // namespace

// What a device's level becomes along a life of keys and verifications.
TEST(DeviceTrust, levelFollowsKeysAndVerification) {
    DeviceTrust trust(Database::openInMemory({DeviceTrust::schema()}));
    EXPECT_EQ(trust.levelOf(Phone), SecurityLevel::None);

    // The rows form one continuous history on a single DeviceTrust: each expects the state left by
    // the rows above it, so they can't be reordered or run alone.
    struct Step {
        const char *what;
        const std::vector<uint8_t> *key; // null: the user verifies
        DeviceTrust::Change change;
        SecurityLevel level;
    };
    const Step steps[] = {
        {"first key", &KeyA, DeviceTrust::Change::New, SecurityLevel::EndToEndEncrypted},
        {"same key again", &KeyA, DeviceTrust::Change::Same, SecurityLevel::EndToEndEncrypted},
        {"verified", nullptr, DeviceTrust::Change::Same, SecurityLevel::EndToEndEncryptedAndVerified},
        {"same key after verification", &KeyA, DeviceTrust::Change::Same, SecurityLevel::EndToEndEncryptedAndVerified},
        {"another key", &KeyB, DeviceTrust::Change::KeyChanged, SecurityLevel::Unsafe},
        {"the new key again stays unsafe", &KeyB, DeviceTrust::Change::Same, SecurityLevel::Unsafe},
        {"verified again", nullptr, DeviceTrust::Change::Same, SecurityLevel::EndToEndEncryptedAndVerified},
        {"back to the old key", &KeyA, DeviceTrust::Change::KeyChanged, SecurityLevel::Unsafe},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        // The change column is compared only for rows with a key; in the verifying rows its value
        // is not read.
        if (step.key)
            EXPECT_EQ(trust.observeIdentity(Alice, Phone, *step.key), step.change);
        else
            trust.markVerified(Phone);
        EXPECT_EQ(trust.levelOf(Phone), step.level);
    }
    // The other device of the same user is its own matter.
    EXPECT_EQ(trust.levelOf(Laptop), SecurityLevel::None);
}

TEST(DeviceTrust, aDeviceVerifiedBeforeItsFirstKeyKeepsTheVerificationOnlyForThatKey) {
    DeviceTrust trust(Database::openInMemory({DeviceTrust::schema()}));
    // No key has been observed for Laptop yet, so the verification has to be stored without one.
    // KeyA then arrives as New and inherits it, while KeyB after it counts as a change and drops
    // the level to Unsafe.
    trust.markVerified(Laptop);
    EXPECT_EQ(trust.levelOf(Laptop), SecurityLevel::EndToEndEncryptedAndVerified);
    EXPECT_EQ(trust.observeIdentity(Alice, Laptop, KeyA), DeviceTrust::Change::New);
    EXPECT_EQ(trust.levelOf(Laptop), SecurityLevel::EndToEndEncryptedAndVerified);
    EXPECT_EQ(trust.observeIdentity(Alice, Laptop, KeyB), DeviceTrust::Change::KeyChanged);
    EXPECT_EQ(trust.levelOf(Laptop), SecurityLevel::Unsafe);
}

// Which known device a verified call reached, by the contact the call's peer gave.
TEST(DeviceTrust, aVerifiedCallMarksTheDeviceItReached) {
    const std::string Desk = "sip:alice@192.0.2.7:5072;transport=tcp";
    const std::string Roaming = "sip:alice@example.org;gr=urn:uuid:roaming";
    struct Case {
        const char *what;
        std::string contact;
        std::string verifiedDevice; // "" when no known device is the one reached
    };
    const Case cases[] = {
        {"same host and port, other user part and parameters", "sip:192.0.2.7:5072", Desk},
        {"same GRUU", "sip:alice@example.org;gr=urn:uuid:roaming;transport=tls", Roaming},
        {"other port", "sip:alice@192.0.2.7:5074", ""},
        {"other GRUU", "sip:alice@example.org;gr=urn:uuid:phone", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case, because an unmatched contact adds a device that would
        // otherwise be there for the next case.
        DeviceTrust trust(Database::openInMemory({DeviceTrust::schema()}));
        trust.observeIdentity(Alice, Desk, KeyA);
        trust.observeIdentity(Alice, Roaming, KeyB);
        // Another user's device at that place is not the one the call reached.
        trust.observeIdentity("sip:bob@example.org", "sip:bob@192.0.2.7:5074", KeyB);
        trust.markCallVerified(Alice, c.contact);
        EXPECT_EQ(trust.levelOf(Desk), c.verifiedDevice == Desk ? SecurityLevel::EndToEndEncryptedAndVerified
                                                                : SecurityLevel::EndToEndEncrypted);
        EXPECT_EQ(trust.levelOf(Roaming), c.verifiedDevice == Roaming ? SecurityLevel::EndToEndEncryptedAndVerified
                                                                      : SecurityLevel::EndToEndEncrypted);
        EXPECT_EQ(trust.levelOf("sip:bob@192.0.2.7:5074"), SecurityLevel::EndToEndEncrypted);
        // With port 5074 neither of Alice's devices matches, and Bob's, which does sit there,
        // keeps its level. The contact becomes Alice's third entry, listed last and already
        // verified.
        if (c.verifiedDevice.empty()) {
            // Remembered under the contact, for the key it will present.
            EXPECT_EQ(trust.devicesOf(Alice).size(), 3u);
            EXPECT_EQ(trust.levelOf(trust.devicesOf(Alice).back()), SecurityLevel::EndToEndEncryptedAndVerified);
        } else {
            EXPECT_EQ(trust.devicesOf(Alice).size(), 2u);
        }
    }
}

TEST(DeviceTrust, keysAndVerificationsOutliveARestartInAUserOnlyFile) {
    TempFolder folder;
    const std::string path = folder.file("data/parlovox.db");
    {
        // The enclosing block ends this DeviceTrust before the file is opened again, so the later
        // checks rest on what was stored.
        DeviceTrust trust(Database::open(path, {DeviceTrust::schema()}));
        trust.observeIdentity(Alice, Phone, KeyA);
        trust.observeIdentity(Alice, Laptop, KeyA);
        trust.markVerified(Phone);
        trust.observeIdentity(Alice, Laptop, KeyB);
        trust.observeIdentity("sip:bob@example.org", "sip:bob@example.org;gr=urn:uuid:desk", KeyB);
    }
    // Octal 0600 is read and write for the owner and nothing for group or others.
    EXPECT_EQ(fileMode(path), 0600u);

    DeviceTrust trust(Database::open(path, {DeviceTrust::schema()}));
    EXPECT_EQ(trust.levelOf(Phone), SecurityLevel::EndToEndEncryptedAndVerified);
    EXPECT_EQ(trust.levelOf(Laptop), SecurityLevel::Unsafe);
    // The comparison is exact: Phone before Laptop, as they were first observed, with no second
    // entry for Laptop's changed key and without Bob's device.
    EXPECT_EQ(trust.devicesOf(Alice), (std::vector<std::string>{Phone, Laptop}));
    // The key seen before the restart is the one compared with.
    EXPECT_EQ(trust.observeIdentity(Alice, Phone, KeyA), DeviceTrust::Change::Same);
    // This has to follow the KeyA check, since observing KeyB first would replace the key that
    // KeyA is compared with.
    EXPECT_EQ(trust.observeIdentity(Alice, Phone, KeyB), DeviceTrust::Change::KeyChanged);
}
