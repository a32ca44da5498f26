/*
 * Makes, stores and hands out the secret keys of local users' devices, as base64 text in three
 * tables keyed by user, and builds the byte strings that the devices' signatures cover. device()
 * first tries load() and, when that finds nothing usable, has create() generate a whole new set
 * and replace the user's rows in one transaction. One-time pre-keys come in batches numbered from
 * a counter in the device row, so a user must have a device before a batch can be made. They are
 * then looked up by id and deleted once used.
 */
#include "e2e/identity_store.hh"

#include "logging/log.hh"

namespace parlovox::e2e {

namespace {

constexpr std::string_view IdentityComponent = "e2e_identity";
// Keys kept at most per user: pre-keys the server handed out may be answered long after.
constexpr int LargestKeptPreKeys = 1000;

// Pre-key ids are unique per user, not across users, hence the paired primary keys. next_prekey_id
// sits in the device row so that numbering goes on even when every one-time pre-key has been
// deleted.
constexpr std::string_view IdentitySchemaV1 = R"sql(
CREATE TABLE e2e_devices (
    user TEXT PRIMARY KEY,
    device TEXT NOT NULL,
    identity_public TEXT NOT NULL,
    identity_private TEXT NOT NULL,
    signing_public TEXT NOT NULL,
    signing_private TEXT NOT NULL,
    next_prekey_id INTEGER NOT NULL
);
CREATE TABLE e2e_signed_prekeys (
    user TEXT NOT NULL,
    id INTEGER NOT NULL,
    public TEXT NOT NULL,
    private TEXT NOT NULL,
    signature TEXT NOT NULL,
    PRIMARY KEY (user, id)
);
CREATE TABLE e2e_prekeys (
    user TEXT NOT NULL,
    id INTEGER NOT NULL,
    public TEXT NOT NULL,
    private TEXT NOT NULL,
    PRIMARY KEY (user, id)
);
)sql";

// Text that is not base64 becomes an empty value, which load() then catches by its length check.
Bytes decoded(const std::string &text) {
    return unbase64(text).value_or(Bytes{});
}

// Four bytes, highest first, whatever the value: 0x01020304 gives 01 02 03 04. Signer and verifier
// must agree on this order.
void appendNumber(Bytes &out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

} // namespace

// The parts need no separators because the label is constant, the id takes four bytes and X25519
// keys have a fixed length: 23 + 32 + 4 + 32 = 91 bytes. Changing the label or the order
// invalidates every signature already made.
Bytes signedPreKeyMessage(const Bytes &identityKey, std::uint32_t id, const Bytes &preKey) {
    static const std::string Label = "parlovox signed pre-key";
    Bytes message(Label.begin(), Label.end());
    message.insert(message.end(), identityKey.begin(), identityKey.end());
    appendNumber(message, id);
    message.insert(message.end(), preKey.begin(), preKey.end());
    return message;
}

// The zero bytes keep the two texts of variable length apart: without them user "ab" with device
// "c" would give the same bytes as user "a" with device "bc". The user must be written the same
// way when signing and when verifying.
Bytes deviceUserMessage(const std::string &user, const std::string &device, const Bytes &identityKey,
                        const Bytes &signingKey) {
    const std::string text = std::string("parlovox device user") + '\0' + user + '\0' + device + '\0';
    Bytes message(text.begin(), text.end());
    message.insert(message.end(), identityKey.begin(), identityKey.end());
    message.insert(message.end(), signingKey.begin(), signingKey.end());
    return message;
}

std::string deviceAddress(const std::string &user, const std::string &deviceId) {
    return user + ";gr=urn:uuid:" + deviceId;
}

storage::Schema IdentityStore::schema() {
    return storage::Schema{std::string(IdentityComponent), {storage::Migration{1, IdentitySchemaV1}}};
}

IdentityStore::IdentityStore(std::shared_ptr<storage::Database> db) : mDb(std::move(db)) {}

// Gives nothing when the device row is absent, when no signed pre-key goes with it, or when a
// private key has the wrong length. device() treats the three cases alike.
std::optional<LocalDevice> IdentityStore::load(const std::string &user) const {
    auto row = mDb->prepare("SELECT device, identity_public, identity_private, signing_public, signing_private "
                            "FROM e2e_devices WHERE user = ?");
    row.bindAll(user);
    if (!row.step())
        return std::nullopt;
    LocalDevice device;
    device.user = user;
    device.id = row.columnText(0);
    device.identity = {decoded(row.columnText(1)), decoded(row.columnText(2))};
    device.signing = {decoded(row.columnText(3)), decoded(row.columnText(4))};
    // The highest id is the current signed pre-key.
    auto spk = mDb->prepare("SELECT id, public, private, signature FROM e2e_signed_prekeys WHERE user = ? "
                            "ORDER BY id DESC LIMIT 1");
    spk.bindAll(user);
    if (!spk.step())
        return std::nullopt;
    device.signedPreKey.id = static_cast<std::uint32_t>(spk.columnInt64(0));
    device.signedPreKey.key = {decoded(spk.columnText(1)), decoded(spk.columnText(2))};
    device.signedPreKey.signature = decoded(spk.columnText(3));
    // Undecodable text arrives here as an empty key, so this one length test covers damaged base64
    // too.
    if (device.identity.privateKey.size() != KeySize || device.signing.privateKey.size() != KeySize ||
        device.signedPreKey.key.privateKey.size() != KeySize) {
        log(LogLevel::Error, "e2e", "the stored keys of a device are unreadable: new ones are made");
        return std::nullopt;
    }
    return device;
}

LocalDevice IdentityStore::device(const std::string &user) {
    if (auto known = load(user))
        return *known;
    return create(user, {});
}

// Generates everything in memory first, then swaps the stored rows. An empty keptId means a new
// random device id.
LocalDevice IdentityStore::create(const std::string &user, const std::string &keptId) {
    LocalDevice device;
    device.user = user;
    const Bytes id = randomBytes(16);
    // An RFC 4122 version 4 UUID, as a device instance is named.
    std::string uuid;
    static const char *Digits = "0123456789abcdef";
    for (std::size_t i = 0; i < id.size(); ++i) {
        std::uint8_t byte = id[i];
        // The high half of byte 6 carries the version: 0x3c becomes 0x4c. The two top bits of byte
        // 8 carry the variant: 0xff becomes 0xbf.
        if (i == 6)
            byte = static_cast<std::uint8_t>((byte & 0x0f) | 0x40);
        if (i == 8)
            byte = static_cast<std::uint8_t>((byte & 0x3f) | 0x80);
        // Hyphens before bytes 4, 6, 8 and 10 give the groups of 8-4-4-4-12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            uuid += '-';
        uuid += Digits[byte >> 4];
        uuid += Digits[byte & 0x0f];
    }
    device.id = keptId.empty() ? uuid : keptId;
    device.identity = generateX25519();
    device.signing = generateEd25519();
    device.signedPreKey.id = 1;
    device.signedPreKey.key = generateX25519();
    // Must come after both key pairs and the pre-key id are set, since the signature covers the
    // agreement key, the id and the pre-key.
    device.signedPreKey.signature =
        sign(device.signing.privateKey,
             signedPreKeyMessage(device.identity.publicKey, device.signedPreKey.id, device.signedPreKey.key.publicKey));
    // Old pre-keys belong to the old identity, so they go in the same transaction that brings the
    // new one. The counter starts again at 1.
    storage::Transaction transaction(*mDb);
    mDb->run("DELETE FROM e2e_devices WHERE user = ?", user);
    mDb->run("DELETE FROM e2e_signed_prekeys WHERE user = ?", user);
    mDb->run("DELETE FROM e2e_prekeys WHERE user = ?", user);
    mDb->run("INSERT INTO e2e_devices (user, device, identity_public, identity_private, signing_public, "
             "signing_private, next_prekey_id) VALUES (?, ?, ?, ?, ?, ?, 1)",
             user, device.id, base64(device.identity.publicKey), base64(device.identity.privateKey),
             base64(device.signing.publicKey), base64(device.signing.privateKey));
    mDb->run("INSERT INTO e2e_signed_prekeys (user, id, public, private, signature) VALUES (?, ?, ?, ?, ?)", user,
             static_cast<std::int64_t>(device.signedPreKey.id), base64(device.signedPreKey.key.publicKey),
             base64(device.signedPreKey.key.privateKey), base64(device.signedPreKey.signature));
    if (!transaction.commit())
        log(LogLevel::Error, "e2e", "cannot store the keys of a new device: they last for this run only");
    log(LogLevel::Message, "e2e", "new end-to-end identity for " + user + ", device " + device.id);
    return device;
}

// The old id is read before create() deletes its row. When the old device cannot be loaded, the id
// is empty and a new one is made.
LocalDevice IdentityStore::regenerate(const std::string &user) {
    const auto old = load(user);
    return create(user, old ? old->id : std::string());
}

std::optional<KeyPair> IdentityStore::signedPreKey(const std::string &user, std::uint32_t id) const {
    auto row = mDb->prepare("SELECT public, private FROM e2e_signed_prekeys WHERE user = ? AND id = ?");
    row.bindAll(user, static_cast<std::int64_t>(id));
    if (!row.step())
        return std::nullopt;
    return KeyPair{decoded(row.columnText(0)), decoded(row.columnText(1))};
}

// Gives nothing for an id that was consumed, trimmed by a later batch or dropped with an earlier
// identity.
std::optional<KeyPair> IdentityStore::oneTimePreKey(const std::string &user, std::uint32_t id) const {
    auto row = mDb->prepare("SELECT public, private FROM e2e_prekeys WHERE user = ? AND id = ?");
    row.bindAll(user, static_cast<std::int64_t>(id));
    if (!row.step())
        return std::nullopt;
    return KeyPair{decoded(row.columnText(0)), decoded(row.columnText(1))};
}

void IdentityStore::consumeOneTimePreKey(const std::string &user, std::uint32_t id) {
    mDb->run("DELETE FROM e2e_prekeys WHERE user = ? AND id = ?", user, static_cast<std::int64_t>(id));
}

// With the counter at 1, a count of 3 makes ids 1, 2 and 3 and leaves the counter at 4. An unknown
// user or a count of zero or less gives an empty list and writes nothing.
std::vector<OneTimePreKey> IdentityStore::createOneTimePreKeys(const std::string &user, int count) {
    std::vector<OneTimePreKey> created;
    auto next = mDb->prepare("SELECT next_prekey_id FROM e2e_devices WHERE user = ?");
    next.bindAll(user);
    if (!next.step() || count <= 0)
        return created;
    auto id = static_cast<std::uint32_t>(next.columnInt64(0));
    storage::Transaction transaction(*mDb);
    for (int i = 0; i < count; ++i) {
        OneTimePreKey key{id++, generateX25519()};
        mDb->run("INSERT INTO e2e_prekeys (user, id, public, private) VALUES (?, ?, ?, ?)", user,
                 static_cast<std::int64_t>(key.id), base64(key.key.publicKey), base64(key.key.privateKey));
        created.push_back(std::move(key));
    }
    // The counter is stored with the keys, so an id is not given out again after its key is
    // consumed. The trimming below counts the new keys too: with ids 1 to 1050 stored, 1 to 50 go.
    mDb->run("UPDATE e2e_devices SET next_prekey_id = ? WHERE user = ?", static_cast<std::int64_t>(id), user);
    // The oldest go first when too many wait for an answer that may never come.
    mDb->run("DELETE FROM e2e_prekeys WHERE user = ? AND id NOT IN (SELECT id FROM e2e_prekeys WHERE user = ? "
             "ORDER BY id DESC LIMIT ?)",
             user, user, LargestKeptPreKeys);
    // Nothing is returned for publication unless its private half is stored: a peer could
    // otherwise use a key that this device cannot find again.
    if (!transaction.commit()) {
        log(LogLevel::Error, "e2e", "cannot store new one-time pre-keys");
        return {};
    }
    return created;
}

} // namespace parlovox::e2e
