/*
 * Keeps a database row for each peer device and reads its security level from two flags in it.
 * Keys come in through observeIdentity and confirmations through the markVerified functions; a
 * changed key clears the confirmation, and a confirmation clears the unsafe mark. Observers are
 * told after the flags are written, so they can read the new level back.
 */
#include "e2e/device_trust.hh"

#include <utility>

#include <parlovox/address.hh>
#include <parlovox/factory.hh>

#include "e2e/log_domain.hh"
#include "logging/log.hh"
#include "text/hex.hh"

namespace parlovox::e2e {

namespace {

constexpr std::string_view DeviceTrustComponent = "device_trust";

// A GRUU names one device wherever it is; without one, a device is where it listens.
bool sameDevice(const Address &a, const Address &b) {
    // One address with "gr" is enough to choose this rule, so host and port do not count when just
    // one side has it.
    if (a.hasUriParam("gr") || b.hasUriParam("gr"))
        return a.getUriParam("gr") == b.getUriParam("gr") && a.getUsername() == b.getUsername() &&
               a.getDomain() == b.getDomain();
    return a.getDomain() == b.getDomain() && a.getPort() == b.getPort();
}

// One row a peer device, keyed by its address (its GRUU). "unsafe" stays set from a key change until the device is
// verified again.
constexpr std::string_view DeviceTrustSchemaV1 = R"sql(
CREATE TABLE device_trust (
    device TEXT PRIMARY KEY,
    user TEXT NOT NULL,
    identity_key TEXT NOT NULL,
    verified INTEGER NOT NULL DEFAULT 0,
    unsafe INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX device_trust_user ON device_trust (user);
)sql";

// The name a device goes by, as it announced itself (its user agent); '' while unknown.
constexpr std::string_view SchemaV2 = "ALTER TABLE device_trust ADD COLUMN name TEXT NOT NULL DEFAULT '';";

} // namespace

// The second migration alters the table the first one creates, so their order matters.
storage::Schema DeviceTrust::schema() {
    return storage::Schema{std::string(DeviceTrustComponent),
                           {storage::Migration{1, DeviceTrustSchemaV1}, storage::Migration{2, SchemaV2}}};
}

DeviceTrust::DeviceTrust(std::shared_ptr<storage::Database> db) : mDb(std::move(db)) {}

// Tells three cases apart: no row, a row whose key is still empty, and a row with a key to
// compare.
DeviceTrust::Change DeviceTrust::observeIdentity(const std::string &userAddress, const std::string &deviceAddress,
                                                 const std::vector<uint8_t> &identityPublicKey) {
    const std::string key = text::toHex(identityPublicKey);
    auto row = mDb->prepare("SELECT identity_key FROM device_trust WHERE device = ?");
    row.bindAll(deviceAddress);
    const bool known = row.step();
    if (known && row.columnText(0).empty()) {
        // Verified by a call before any key of it was seen.
        mDb->run("UPDATE device_trust SET identity_key = ?, user = ? WHERE device = ?", key, userAddress,
                 deviceAddress);
        // The update left verified at 1, so the device counts as verified from its first key on.
        tell(userAddress, deviceAddress, false);
        return Change::New;
    }
    if (!known) {
        // Both flags take their default of 0, which levelOf reads as encrypted but not verified.
        mDb->run("INSERT INTO device_trust (device, user, identity_key) VALUES (?, ?, ?)", deviceAddress, userAddress,
                 key);
        tell(userAddress, deviceAddress, false);
        return Change::New;
    }
    // Nothing is written and no observer is told, so an unsafe device stays unsafe however often
    // it shows the same key.
    if (row.columnText(0) == key)
        return Change::Same;
    // One statement changes the key and both flags, so no reader finds the new key still marked
    // verified. If a verified device with key A shows B, it becomes unsafe; going back to A counts
    // as one more change.
    mDb->run("UPDATE device_trust SET identity_key = ?, user = ?, verified = 0, unsafe = 1 WHERE device = ?", key,
             userAddress, deviceAddress);
    log(LogLevel::Warning, LogDomain, "identity key of device " + deviceAddress + " changed");
    tell(userAddress, deviceAddress, true);
    return Change::KeyChanged;
}

SecurityLevel DeviceTrust::levelOf(const std::string &deviceAddress) const {
    auto row = mDb->prepare("SELECT verified, unsafe FROM device_trust WHERE device = ?");
    row.bindAll(deviceAddress);
    if (!row.step())
        return SecurityLevel::None;
    // Looked at first, so unsafe wins over verified.
    if (row.columnInt(1) != 0)
        return SecurityLevel::Unsafe;
    return row.columnInt(0) != 0 ? SecurityLevel::EndToEndEncryptedAndVerified : SecurityLevel::EndToEndEncrypted;
}

void DeviceTrust::markVerified(const std::string &deviceAddress) {
    auto row = mDb->prepare("SELECT user FROM device_trust WHERE device = ?");
    row.bindAll(deviceAddress);
    // A device without a row is kept with an empty user, which observeIdentity fills in along with
    // its first key.
    markVerified(row.step() ? row.columnText(0) : std::string(), deviceAddress);
}

void DeviceTrust::markVerified(const std::string &userAddress, const std::string &deviceAddress) {
    mDb->run("UPDATE device_trust SET verified = 1, unsafe = 0 WHERE device = ?", deviceAddress);
    // No changed row means the device is not known yet. The empty key inserted here is what
    // observeIdentity recognises as "no key seen so far".
    if (mDb->changes() == 0)
        mDb->run("INSERT INTO device_trust (device, user, identity_key, verified) VALUES (?, ?, '', 1)", deviceAddress,
                 userAddress);
    tell(userAddress, deviceAddress, false);
}

void DeviceTrust::tell(const std::string &userAddress, const std::string &deviceAddress, bool keyChanged) const {
    // A copy: an observer may add another.
    const auto observers = mObservers;
    // Observers run one after another inside the call that changed the row, before that call
    // returns.
    for (const auto &observer : observers)
        observer(userAddress, deviceAddress, keyChanged);
}

void DeviceTrust::markCallVerified(const std::string &userAddress, const std::string &contact,
                                   const std::string &name) {
    const auto reached = Factory::get()->createAddress(contact);
    if (!reached) {
        log(LogLevel::Warning, LogDomain, "verified call without a usable contact: no device marked");
        return;
    }
    // Used as the key of a new row when no stored device matches.
    std::string device = reached->asStringUriOnly();
    for (const auto &known : devicesOf(userAddress)) {
        if (const auto address = Factory::get()->createAddress(known); address && sameDevice(*address, *reached)) {
            // Rows are found by exact text, so the stored spelling replaces the contact's, which
            // may differ in other parameters. The first match in stored order wins.
            device = known;
            break;
        }
    }
    markVerified(userAddress, device);
    // Comes after markVerified, which makes sure there is a row to update. An empty name leaves
    // the stored one alone.
    if (!name.empty())
        mDb->run("UPDATE device_trust SET name = ? WHERE device = ?", name, device);
}

std::string DeviceTrust::nameOf(const std::string &deviceAddress) const {
    auto row = mDb->prepare("SELECT name FROM device_trust WHERE device = ?");
    row.bindAll(deviceAddress);
    return row.step() ? row.columnText(0) : std::string();
}

std::vector<std::string> DeviceTrust::devicesOf(const std::string &userAddress) const {
    std::vector<std::string> devices;
    // Ordering by rowid gives the order of insertion. Rows made by a verified call before any key
    // was seen are included.
    auto rows = mDb->prepare("SELECT device FROM device_trust WHERE user = ? ORDER BY rowid");
    rows.bindAll(userAddress);
    while (rows.step())
        devices.push_back(rows.columnText(0));
    return devices;
}

} // namespace parlovox::e2e
