#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "e2e/crypto.hh"

namespace parlovox::e2e {

// What travels in clear with each ratchet message: the sender's current ratchet key, how many messages its previous
// sending chain had, and the message's number in the current one.
struct RatchetHeader {
    Bytes ratchetKey;
    std::uint32_t previousCount = 0;
    std::uint32_t number = 0;

    Bytes encode() const;
    static std::optional<RatchetHeader> decode(const Bytes &bytes);
};

// The double ratchet between two devices, as the published design has it: a Diffie-Hellman step each time
// the other side answers, a symmetric step for each message. Every message key is used once; keys of messages that
// have not come yet are kept within a bounded window so that late or reordered messages still open.
class Ratchet {
public:
    // How many message keys one chain may skip, and how many skipped keys are kept in all.
    static constexpr std::uint32_t MaxSkip = 1000;
    static constexpr std::size_t MaxKeptSkipped = 2000;

    static Ratchet initiator(const Bytes &sharedSecret, const Bytes &peerRatchetKey, Bytes associated);
    static Ratchet responder(const Bytes &sharedSecret, KeyPair ownRatchetKey, Bytes associated);

    struct Sealed {
        RatchetHeader header;
        Bytes ciphertext;
    };
    Sealed encrypt(const Bytes &plain);
    // Nothing for a tampered or truncated message, a replay, or a gap larger than the window; the state is then
    // exactly as before.
    std::optional<Bytes> decrypt(const RatchetHeader &header, const Bytes &ciphertext);
    bool canSend() const { return !mSendChain.empty(); }

    std::string serialize() const;
    static std::optional<Ratchet> deserialize(std::string_view text);

private:
    struct Skipped {
        Bytes ratchetKey;
        std::uint32_t number;
        Bytes messageKey;
    };

    bool skipUntil(std::uint32_t until);
    void step(const Bytes &peerRatchetKey);

    KeyPair mOwn;
    Bytes mPeer;
    Bytes mRoot;
    Bytes mSendChain;
    Bytes mReceiveChain;
    std::uint32_t mSent = 0;
    std::uint32_t mReceived = 0;
    std::uint32_t mPrevious = 0;
    Bytes mAssociated;
    std::deque<Skipped> mSkipped;
};

} // namespace parlovox::e2e
