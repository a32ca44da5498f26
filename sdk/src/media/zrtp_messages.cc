/*
 * Builds and parses ZRTP messages and the packets that carry them. A make function assembles a
 * message, wrap adds the packet header and CRC, and on the way in unwrap checks both before a read
 * function picks out the fields by offset. Hello, Commit and DHPart end in a MAC whose key the
 * sender discloses later: h2 in the Commit, h1 in the DHPart, h0 in the Confirm. The read
 * functions therefore leave that MAC alone, and macValid checks it once the key has arrived.
 * Confirm differs: its MAC sits near the front and is keyed by macKey.
 */
#include "media/zrtp_messages.hh"

#include <algorithm>
#include <array>

namespace parlovox::media::zrtp {

namespace {

constexpr uint8_t MagicCookie[4] = {'Z', 'R', 'T', 'P'};
constexpr std::size_t PacketHeader = 12;
constexpr std::size_t MessageHeader = 12;
constexpr std::size_t MacLength = 8;
constexpr std::size_t HashImage = 32;
constexpr std::size_t ZidLength = 12;
constexpr std::size_t IdLength = 8;

// The table, built on the first call, holds the effect of a whole byte, so the loop takes one step
// per byte instead of eight.
uint32_t crc32c(const uint8_t *data, std::size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = value & 1 ? (value >> 1) ^ 0x82f63b78u : value >> 1;
            entries[i] = value;
        }
        return entries;
    }();
    uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void put32(Bytes &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Reads four bytes without a bounds check: callers make sure that at + 4 does not pass the end.
uint32_t get32(const Bytes &in, std::size_t at) {
    return (uint32_t(in[at]) << 24) | (uint32_t(in[at + 1]) << 16) | (uint32_t(in[at + 2]) << 8) | uint32_t(in[at + 3]);
}

// Pads with spaces or cuts to width, so the field keeps its fixed size: "X" with width 4 becomes X
// and three spaces.
void putText(Bytes &out, std::string_view text, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : ' ');
}

// Keeps the padding, which is why types are compared with their trailing spaces.
std::string textAt(const Bytes &in, std::size_t at, std::size_t width) {
    return std::string(in.begin() + static_cast<std::ptrdiff_t>(at),
                       in.begin() + static_cast<std::ptrdiff_t>(at + width));
}

Bytes slice(const Bytes &in, std::size_t at, std::size_t width) {
    return Bytes(in.begin() + static_cast<std::ptrdiff_t>(at), in.begin() + static_cast<std::ptrdiff_t>(at + width));
}

void append(Bytes &out, const Bytes &bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Preamble 0x505a, the length in words (without the CRC), the type; the caller appends the body and the MAC.
Bytes startMessage(std::string_view type, std::size_t totalBytes) {
    // For a Commit of 116 bytes the length is 29 words, stored as 00 1d. The total must be a
    // multiple of 4, or the division loses the rest.
    Bytes out{0x50, 0x5a, static_cast<uint8_t>((totalBytes / 4) >> 8), static_cast<uint8_t>(totalBytes / 4)};
    putText(out, type, 8);
    return out;
}

// The MAC covers what has been appended so far, so this must come last. The length field is
// covered too and must already count these 8 bytes.
void sign(Bytes &message, const Bytes &key) {
    append(message, mac64(key, message));
}

bool fits(const Bytes &message, std::string_view type, std::size_t minimum) {
    return message.size() >= minimum && typeOf(message) == type;
}

} // namespace

bool isPacket(const Bytes &datagram) {
    // RFC 7983: ZRTP's first byte lies in 16-19, apart from RTP (128-191) and DTLS (20-63).
    return datagram.size() >= PacketHeader + MessageHeader + 4 && datagram[0] == 0x10 &&
           std::equal(std::begin(MagicCookie), std::end(MagicCookie), datagram.begin() + 4);
}

Bytes wrap(const Bytes &message, uint16_t sequence, uint32_t ssrc) {
    Bytes packet;
    packet.reserve(PacketHeader + message.size() + 4);
    // Puts 0x10 in the first byte, 0 in the second and the sequence number in the last two.
    put32(packet, 0x10000000u | sequence);
    for (const uint8_t byte : MagicCookie)
        packet.push_back(byte);
    put32(packet, ssrc);
    append(packet, message);
    put32(packet, crc32c(packet.data(), packet.size()));
    return packet;
}

std::optional<Bytes> unwrap(const Bytes &datagram) {
    if (!isPacket(datagram))
        return std::nullopt;
    const std::size_t crcAt = datagram.size() - 4;
    if (crc32c(datagram.data(), crcAt) != get32(datagram, crcAt))
        return std::nullopt;
    // The message's own length field must match what arrived: a 116-byte message takes a datagram
    // of 132, with 12 for the header and 4 for the CRC.
    Bytes message = slice(datagram, PacketHeader, crcAt - PacketHeader);
    if (message.size() < MessageHeader || message[0] != 0x50 || message[1] != 0x5a ||
        ((std::size_t(message[2]) << 8) | message[3]) * 4 != message.size())
        return std::nullopt;
    return message;
}

std::string typeOf(const Bytes &message) {
    return message.size() >= MessageHeader ? textAt(message, 4, 8) : std::string();
}

Bytes makeHello(const Bytes &h3, const Bytes &h2, const Bytes &zid, const Algorithms &algorithms) {
    const std::size_t count = algorithms.hashes.size() + algorithms.ciphers.size() + algorithms.authTags.size() +
                              algorithms.keyAgreements.size() + algorithms.sasTypes.size();
    // 80 is the fixed part: 12 of header, 4 of version, 16 of client name, 32 of h3, 12 of ZID and
    // 4 of counts. Seven algorithm names bring the message to 80 + 28 + 8 = 116 bytes.
    Bytes out = startMessage("Hello   ", 80 + 4 * count + MacLength);
    putText(out, "1.10", 4);
    putText(out, "Parlovox", 16);
    append(out, h3);
    append(out, zid);
    // readHello takes four bits per count, so a list may hold at most 15 names. One hash, one
    // cipher, two tags, two agreements and one SAS type give 0x00011221.
    put32(out, uint32_t(algorithms.hashes.size()) << 16 | uint32_t(algorithms.ciphers.size()) << 12 |
                   uint32_t(algorithms.authTags.size()) << 8 | uint32_t(algorithms.keyAgreements.size()) << 4 |
                   uint32_t(algorithms.sasTypes.size()));
    for (const auto *list : {&algorithms.hashes, &algorithms.ciphers, &algorithms.authTags, &algorithms.keyAgreements,
                             &algorithms.sasTypes})
        for (const auto &name : *list)
            putText(out, name, 4);
    sign(out, h2);
    return out;
}

std::optional<Hello> readHello(const Bytes &message) {
    if (!fits(message, "Hello   ", 80 + MacLength))
        return std::nullopt;
    Hello hello;
    hello.version = textAt(message, 12, 4);
    hello.h3 = slice(message, 32, HashImage);
    hello.zid = slice(message, 64, ZidLength);
    const uint32_t counts = get32(message, 76);
    const std::size_t sizes[5] = {(counts >> 16) & 15, (counts >> 12) & 15, (counts >> 8) & 15, (counts >> 4) & 15,
                                  counts & 15};
    std::size_t at = 80;
    std::vector<std::string> *lists[5] = {&hello.algorithms.hashes, &hello.algorithms.ciphers,
                                          &hello.algorithms.authTags, &hello.algorithms.keyAgreements,
                                          &hello.algorithms.sasTypes};
    for (int i = 0; i < 5; ++i)
        for (std::size_t n = 0; n < sizes[i]; ++n, at += 4) {
            // The counts come from the peer, so room for the name and the MAC is checked before
            // the name is read.
            if (at + 4 + MacLength > message.size())
                return std::nullopt;
            lists[i]->push_back(textAt(message, at, 4));
        }
    if (at + MacLength != message.size())
        return std::nullopt;
    return hello;
}

Bytes makeCommit(const Commit &commit, const Bytes &h1) {
    Bytes out = startMessage("Commit  ", 116);
    append(out, commit.h2);
    append(out, commit.zid);
    for (const auto *name : {&commit.hash, &commit.cipher, &commit.authTag, &commit.keyAgreement, &commit.sasType})
        putText(out, *name, 4);
    append(out, commit.hvi);
    sign(out, h1);
    return out;
}

std::optional<Commit> readCommit(const Bytes &message) {
    if (!fits(message, "Commit  ", 116) || message.size() != 116)
        return std::nullopt;
    Commit commit;
    commit.h2 = slice(message, 12, HashImage);
    commit.zid = slice(message, 44, ZidLength);
    commit.hash = textAt(message, 56, 4);
    commit.cipher = textAt(message, 60, 4);
    commit.authTag = textAt(message, 64, 4);
    commit.keyAgreement = textAt(message, 68, 4);
    commit.sasType = textAt(message, 72, 4);
    commit.hvi = slice(message, 76, 32);
    return commit;
}

Bytes makeDhPart(bool first, const DhPart &part, const Bytes &h0) {
    // 76 is the header, h1 and four ids of 8 bytes. With an X25519 value of 32 bytes the message
    // has 116, with a DH3k value of 384 it has 468.
    Bytes out = startMessage(first ? "DHPart1 " : "DHPart2 ", 76 + part.publicValue.size() + MacLength);
    append(out, part.h1);
    for (const auto *id : {&part.rs1Id, &part.rs2Id, &part.auxId, &part.pbxId})
        append(out, *id);
    append(out, part.publicValue);
    sign(out, h0);
    return out;
}

// publicLength has to come from the agreed key agreement type. Both part types are accepted; the
// caller can tell them apart with typeOf.
std::optional<DhPart> readDhPart(const Bytes &message, std::size_t publicLength) {
    const std::string type = typeOf(message);
    if ((type != "DHPart1 " && type != "DHPart2 ") || message.size() != 76 + publicLength + MacLength)
        return std::nullopt;
    DhPart part;
    part.h1 = slice(message, 12, HashImage);
    part.rs1Id = slice(message, 44, IdLength);
    part.rs2Id = slice(message, 52, IdLength);
    part.auxId = slice(message, 60, IdLength);
    part.pbxId = slice(message, 68, IdLength);
    part.publicValue = slice(message, 76, publicLength);
    return part;
}

Bytes makeConfirm(bool first, const Confirm &confirm, const Bytes &macKey, const Bytes &zrtpKey) {
    Bytes plain = confirm.h0;
    // No signature; flags E, V, A, D in the last byte: only V, whether our user verified the SAS.
    put32(plain, confirm.sasVerified ? 0x04 : 0x00);
    // Cache expiration interval: the secret is kept for good.
    put32(plain, 0xffffffffu);
    // A fresh IV per message, as CFB under one key must not repeat it.
    const Bytes iv = randomBytes(16);
    const Bytes encrypted = aesCfb(zrtpKey, iv, plain, true);
    // 36 is the header, MAC and IV; h0 of 32 bytes, the flags and the interval add 40, so the
    // message has 76.
    Bytes out = startMessage(first ? "Confirm1" : "Confirm2", 36 + encrypted.size());
    append(out, mac64(macKey, encrypted));
    append(out, iv);
    append(out, encrypted);
    return out;
}

std::optional<Confirm> openConfirm(const Bytes &message, const Bytes &macKey, const Bytes &zrtpKey) {
    const std::string type = typeOf(message);
    if ((type != "Confirm1" && type != "Confirm2") || message.size() < 36 + HashImage + 8)
        return std::nullopt;
    const Bytes encrypted = slice(message, 36, message.size() - 36);
    // The MAC covers the encrypted bytes, so a wrong key or altered ciphertext is refused before
    // decrypting.
    if (!sameBytes(mac64(macKey, encrypted), slice(message, 12, MacLength)))
        return std::nullopt;
    const Bytes plain = aesCfb(zrtpKey, slice(message, 20, 16), encrypted, false);
    // aesCfb returns nothing on failure, and the lines below index into the result.
    if (plain.size() < HashImage + 8)
        return std::nullopt;
    Confirm confirm;
    confirm.h0 = slice(plain, 0, HashImage);
    confirm.sasVerified = (plain[HashImage + 3] & 0x04) != 0;
    return confirm;
}

// The header alone, with no body or MAC: 12 bytes, so the length field is 3.
Bytes makeAck(std::string_view type) {
    return startMessage(type, MessageHeader);
}

// Recomputes the MAC over all but the last 8 bytes, mirroring sign. It does not suit a Confirm,
// whose MAC lies at offset 12.
bool macValid(const Bytes &message, const Bytes &key) {
    if (message.size() < MessageHeader + MacLength)
        return false;
    const Bytes body = slice(message, 0, message.size() - MacLength);
    return sameBytes(mac64(key, body), slice(message, message.size() - MacLength, MacLength));
}

} // namespace parlovox::media::zrtp
