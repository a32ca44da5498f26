/*
 * Turns an envelope into JSON text and back. Binary fields travel as base64 inside JSON strings,
 * while pre-key ids travel as plain numbers. Writing puts the text together by hand and checks
 * nothing; reading parses the whole document, checks each field it takes and gives up on the first
 * bad one. The two sides share the member names and the version number, so a change to one has to
 * be made in the other too.
 */
#include "e2e/envelope.hh"

#include "accountmanager/json.hh"

namespace parlovox::e2e {

namespace {

constexpr int EnvelopeVersion = 1;
// A room's envelope names at most this many devices; more is no message of ours.
constexpr std::size_t LargestBoxCount = 1024;

// Gives nothing both for a member that is missing and for one that is not a string, so callers
// need a single check for either case.
std::optional<Bytes> bytesOf(const json::Value &object, std::string_view name) {
    const auto *member = object.find(name);
    if (!member || !member->isString())
        return std::nullopt;
    return unbase64(member->text());
}

// The one-time pre-key id is left out when there is none, and readPreKey takes its absence the
// same way.
std::string writePreKey(const PreKeyHeader &header) {
    std::string out =
        "{\"ik\":" + json::quote(base64(header.identityKey)) + ",\"sk\":" + json::quote(base64(header.signingKey)) +
        ",\"ek\":" + json::quote(base64(header.baseKey)) + ",\"spk\":" + std::to_string(header.signedPreKeyId);
    if (header.oneTimePreKeyId)
        out += ",\"opk\":" + std::to_string(*header.oneTimePreKeyId);
    return out + "}";
}

std::optional<PreKeyHeader> readPreKey(const json::Value &object) {
    PreKeyHeader header;
    auto identity = bytesOf(object, "ik");
    auto signing = bytesOf(object, "sk");
    auto base = bytesOf(object, "ek");
    const auto signedId = object.integerOf("spk");
    // Ids are checked as wide integers before they are narrowed to 32 bits: 4294967296 would
    // otherwise turn into 0 and name another key.
    if (!identity || !signing || !base || !signedId || *signedId < 0 || *signedId > 0xffffffffLL)
        return std::nullopt;
    header.identityKey = std::move(*identity);
    header.signingKey = std::move(*signing);
    header.baseKey = std::move(*base);
    header.signedPreKeyId = static_cast<std::uint32_t>(*signedId);
    // A missing id is fine, but one that is present and unreadable or out of range refuses the
    // whole header instead of passing for "none".
    if (object.find("opk")) {
        const auto oneTimeId = object.integerOf("opk");
        if (!oneTimeId || *oneTimeId < 0 || *oneTimeId > 0xffffffffLL)
            return std::nullopt;
        header.oneTimePreKeyId = static_cast<std::uint32_t>(*oneTimeId);
    }
    return header;
}

} // namespace

std::string Envelope::write() const {
    std::string out =
        "{\"v\":" + std::to_string(EnvelopeVersion) + ",\"device\":" + json::quote(senderDevice) + ",\"keys\":[";
    bool first = true;
    for (const auto &box : boxes) {
        if (!first)
            out += ',';
        first = false;
        out += "{\"device\":" + json::quote(box.device) + ",\"session\":" + json::quote(box.session);
        if (box.preKey)
            out += ",\"pre\":" + writePreKey(*box.preKey);
        out +=
            ",\"header\":" + json::quote(base64(box.header)) + ",\"box\":" + json::quote(base64(box.ciphertext)) + "}";
    }
    out += "],\"nonce\":" + json::quote(base64(nonce)) + ",\"payload\":" + json::quote(base64(payload)) + "}";
    return out;
}

// All or nothing: a single malformed box refuses the envelope, even when that box is meant for
// another device.
std::optional<Envelope> Envelope::read(std::string_view text) {
    const auto document = json::parse(text);
    if (!document || !document->isObject() || document->integerOf("v") != EnvelopeVersion)
        return std::nullopt;
    Envelope envelope;
    envelope.senderDevice = document->stringOf("device");
    auto nonce = bytesOf(*document, "nonce");
    auto payload = bytesOf(*document, "payload");
    const auto *keys = document->find("keys");
    // The count is checked before any box is built: 1024 entries pass, 1025 are refused. An empty
    // list is accepted here.
    if (envelope.senderDevice.empty() || !nonce || !payload || !keys || !keys->isArray() ||
        keys->items().size() > LargestBoxCount)
        return std::nullopt;
    envelope.nonce = std::move(*nonce);
    envelope.payload = std::move(*payload);
    for (const auto &item : keys->items()) {
        KeyBox box;
        box.device = item.stringOf("device");
        box.session = item.stringOf("session");
        auto header = bytesOf(item, "header");
        auto sealed = bytesOf(item, "box");
        if (box.device.empty() || box.session.empty() || !header || !sealed)
            return std::nullopt;
        box.header = std::move(*header);
        box.ciphertext = std::move(*sealed);
        if (const auto *pre = item.find("pre")) {
            // A "pre" that is not an object ends up as an empty optional, just like one that fails
            // to parse, and the next check refuses both. Without "pre" the box simply has no
            // pre-key header.
            box.preKey = pre->isObject() ? readPreKey(*pre) : std::nullopt;
            if (!box.preKey)
                return std::nullopt;
        }
        envelope.boxes.push_back(std::move(box));
    }
    return envelope;
}

} // namespace parlovox::e2e
