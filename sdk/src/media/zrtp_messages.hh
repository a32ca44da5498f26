#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "media/zrtp_crypto.hh"

namespace parlovox::media::zrtp {

// RFC 6189 5: a packet of 0x10, a sequence number, the magic cookie "ZRTP", the SSRC, one message, a CRC-32c.
bool isPacket(const Bytes &datagram);
Bytes wrap(const Bytes &message, uint16_t sequence, uint32_t ssrc);
// The message of a packet; nothing when the CRC or the message length is wrong.
std::optional<Bytes> unwrap(const Bytes &datagram);
// "Hello   ", "Commit  " and so on: the eight characters of the message type block.
std::string typeOf(const Bytes &message);

// The ZRTP algorithms a Hello offers, each a four-character name.
struct Algorithms {
    std::vector<std::string> hashes;
    std::vector<std::string> ciphers;
    std::vector<std::string> authTags;
    std::vector<std::string> keyAgreements;
    std::vector<std::string> sasTypes;
};

struct Hello {
    std::string version;
    Bytes h3;
    Bytes zid;
    Algorithms algorithms;
};
// MAC keyed with H2.
Bytes makeHello(const Bytes &h3, const Bytes &h2, const Bytes &zid, const Algorithms &algorithms);
std::optional<Hello> readHello(const Bytes &message);

struct Commit {
    Bytes h2;
    Bytes zid;
    std::string hash, cipher, authTag, keyAgreement, sasType;
    Bytes hvi;
};
// MAC keyed with H1.
Bytes makeCommit(const Commit &commit, const Bytes &h1);
std::optional<Commit> readCommit(const Bytes &message);

struct DhPart {
    Bytes h1;
    Bytes rs1Id, rs2Id, auxId, pbxId;
    Bytes publicValue;
};
// DHPart1 (responder) or DHPart2 (initiator); MAC keyed with H0.
Bytes makeDhPart(bool first, const DhPart &part, const Bytes &h0);
std::optional<DhPart> readDhPart(const Bytes &message, std::size_t publicLength);

struct Confirm {
    Bytes h0;
    bool sasVerified = false;
};
// Confirm1 (responder) or Confirm2 (initiator): encrypted with zrtpKey, its MAC keyed with macKey.
Bytes makeConfirm(bool first, const Confirm &confirm, const Bytes &macKey, const Bytes &zrtpKey);
// Nothing when the MAC is wrong.
std::optional<Confirm> openConfirm(const Bytes &message, const Bytes &macKey, const Bytes &zrtpKey);

// HelloACK and Conf2ACK: nothing but the type.
Bytes makeAck(std::string_view type);

// The MAC in a message's last eight bytes is the one of key over the rest.
bool macValid(const Bytes &message, const Bytes &key);

} // namespace parlovox::media::zrtp
