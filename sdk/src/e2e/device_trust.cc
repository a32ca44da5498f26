#include "e2e/device_trust.hh"

#include <utility>

#include "logging/log.hh"
#include "text/hex.hh"

namespace parlovox::e2e {

namespace {

constexpr std::string_view Component = "device_trust";

// One row a peer device, keyed by its address (its GRUU). "unsafe" stays set from a key change until the device is
// verified again.
constexpr std::string_view SchemaV1 = R"sql(
CREATE TABLE device_trust (
    device TEXT PRIMARY KEY,
    user TEXT NOT NULL,
    identity_key TEXT NOT NULL,
    verified INTEGER NOT NULL DEFAULT 0,
    unsafe INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX device_trust_user ON device_trust (user);
)sql";

} // namespace

storage::Schema DeviceTrust::schema() {
    return storage::Schema{std::string(Component), {storage::Migration{1, SchemaV1}}};
}

DeviceTrust::DeviceTrust(std::shared_ptr<storage::Database> db) : mDb(std::move(db)) {}

DeviceTrust::Change DeviceTrust::observeIdentity(const std::string &userAddress, const std::string &deviceAddress,
                                                 const std::vector<uint8_t> &identityPublicKey) {
    const std::string key = text::toHex(identityPublicKey);
    auto row = mDb->prepare("SELECT identity_key FROM device_trust WHERE device = ?");
    row.bindAll(deviceAddress);
    if (!row.step()) {
        mDb->run("INSERT INTO device_trust (device, user, identity_key) VALUES (?, ?, ?)", deviceAddress, userAddress,
                 key);
        return Change::New;
    }
    if (row.columnText(0) == key)
        return Change::Same;
    mDb->run("UPDATE device_trust SET identity_key = ?, user = ?, verified = 0, unsafe = 1 WHERE device = ?", key,
             userAddress, deviceAddress);
    log(LogLevel::Warning, "e2e", "identity key of device " + deviceAddress + " changed");
    return Change::KeyChanged;
}

SecurityLevel DeviceTrust::levelOf(const std::string &deviceAddress) const {
    auto row = mDb->prepare("SELECT verified, unsafe FROM device_trust WHERE device = ?");
    row.bindAll(deviceAddress);
    if (!row.step())
        return SecurityLevel::None;
    if (row.columnInt(1) != 0)
        return SecurityLevel::Unsafe;
    return row.columnInt(0) != 0 ? SecurityLevel::EndToEndEncryptedAndVerified : SecurityLevel::EndToEndEncrypted;
}

void DeviceTrust::markVerified(const std::string &deviceAddress) {
    mDb->run("UPDATE device_trust SET verified = 1, unsafe = 0 WHERE device = ?", deviceAddress);
}

} // namespace parlovox::e2e
