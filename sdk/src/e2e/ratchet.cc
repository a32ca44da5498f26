/*
 * Turns one shared secret into a separate key for each message, in both directions. encrypt()
 * moves the sending chain on by one. decrypt() looks first among the keys set aside for late
 * messages, then works on a copy of the state, which steps to a new root when the peer shows a new
 * ratchet key and replaces the state once the text has opened. The two sides stay in step only if
 * they derive keys and encode headers alike. serialize() and deserialize() share one field order.
 */
#include "e2e/ratchet.hh"

#include <algorithm>
#include <sstream>
#include <tuple>
#include <vector>

namespace parlovox::e2e {

namespace {

constexpr std::string_view RootInfo = "parlovox ratchet root";
constexpr std::string_view MessageInfo = "parlovox ratchet message";
// First word of the stored form. deserialize() turns down any other, so changing it makes the
// sessions already stored unreadable.
constexpr std::string_view RatchetVersion = "r1";

// Most significant byte first: 258 is appended as 00 00 01 02.
void appendRatchetNumber(Bytes &out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Needs four bytes from at on; decode() checks the total length before it calls this.
std::uint32_t readNumber(const Bytes &in, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | in[at + i];
    return value;
}

// New root key and chain key from the old root and a Diffie-Hellman output.
std::pair<Bytes, Bytes> rootStep(const Bytes &root, const Bytes &secret) {
    Bytes both = hkdf(root, secret, RootInfo, 2 * KeySize);
    Bytes chain(both.begin() + KeySize, both.end());
    both.resize(KeySize);
    return {both, chain};
}

// The next chain key and the message key of this step.
std::pair<Bytes, Bytes> chainStep(const Bytes &chain) {
    // Two different inputs under the same chain key, so a message key does not give away the next
    // chain key. Callers unpack the pair in this order, chain first.
    return {hmacSha256(chain, Bytes{0x02}), hmacSha256(chain, Bytes{0x01})};
}

// AES key and nonce of one message: each message key seals exactly one message.
std::pair<Bytes, Bytes> messageCipher(const Bytes &messageKey) {
    // The nonce is derived too and never travels. It is as unique as the message key, so a message
    // key used for two texts would repeat both.
    Bytes material = hkdf({}, messageKey, MessageInfo, KeySize + NonceSize);
    Bytes nonce(material.begin() + KeySize, material.end());
    material.resize(KeySize);
    return {material, nonce};
}

// Binds the header to the ciphertext: with a changed number or previousCount, open() fails.
Bytes associatedFor(const Bytes &associated, const RatchetHeader &header) {
    Bytes out = associated;
    const Bytes encoded = header.encode();
    out.insert(out.end(), encoded.begin(), encoded.end());
    return out;
}

// Fields of the stored form: "-" stands for an empty one.
std::string field64(const Bytes &bytes) {
    // Reading with >> skips blanks, so an empty field would vanish and shift those after it. A new
    // responder has three: peer key, sending chain and receiving chain.
    return bytes.empty() ? std::string("-") : base64(bytes);
}

std::optional<Bytes> unfield64(const std::string &field) {
    return field == "-" ? std::optional<Bytes>(Bytes{}) : unbase64(field);
}

Bytes agreeOrEmpty(const Bytes &privateKey, const Bytes &peer) {
    return agree(privateKey, peer).value_or(Bytes{});
}

} // namespace

Bytes RatchetHeader::encode() const {
    Bytes out = ratchetKey;
    appendRatchetNumber(out, previousCount);
    appendRatchetNumber(out, number);
    return out;
}

std::optional<RatchetHeader> RatchetHeader::decode(const Bytes &bytes) {
    if (bytes.size() != KeySize + 8)
        return std::nullopt;
    RatchetHeader header;
    header.ratchetKey.assign(bytes.begin(), bytes.begin() + KeySize);
    header.previousCount = readNumber(bytes, KeySize);
    header.number = readNumber(bytes, KeySize + 4);
    return header;
}

// The initiator can send at once. Its receiving chain stays empty until the first answer brings a
// new ratchet key and decrypt() calls step().
Ratchet Ratchet::initiator(const Bytes &sharedSecret, const Bytes &peerRatchetKey, Bytes associated) {
    Ratchet ratchet;
    ratchet.mAssociated = std::move(associated);
    ratchet.mOwn = generateX25519();
    ratchet.mPeer = peerRatchetKey;
    std::tie(ratchet.mRoot, ratchet.mSendChain) =
        rootStep(sharedSecret, agreeOrEmpty(ratchet.mOwn.privateKey, peerRatchetKey));
    return ratchet;
}

// Starts without chains, so canSend() is false until the first message is decrypted. ownRatchetKey
// must be the pair whose public half the initiator took as peerRatchetKey, or step() reaches
// another root.
Ratchet Ratchet::responder(const Bytes &sharedSecret, KeyPair ownRatchetKey, Bytes associated) {
    Ratchet ratchet;
    ratchet.mAssociated = std::move(associated);
    ratchet.mOwn = std::move(ownRatchetKey);
    ratchet.mRoot = sharedSecret;
    return ratchet;
}

Ratchet::Sealed Ratchet::encrypt(const Bytes &plain) {
    Bytes messageKey;
    // Needs a sending chain, which callers check with canSend(). The old chain key is overwritten,
    // so the new state cannot derive this message key again.
    std::tie(mSendChain, messageKey) = chainStep(mSendChain);
    Sealed sealed;
    sealed.header = {mOwn.publicKey, mPrevious, mSent++};
    auto [key, nonce] = messageCipher(messageKey);
    sealed.ciphertext = seal(key, nonce, plain, associatedFor(mAssociated, sealed.header));
    wipe(messageKey);
    wipe(key);
    return sealed;
}

// Sets aside the keys from mReceived up to, not including, until. With mReceived 2 and until 5 it
// keeps 2, 3 and 4 and leaves mReceived at 5.
bool Ratchet::skipUntil(std::uint32_t until) {
    // Nothing to set aside. Returning here also keeps the unsigned subtraction below from
    // wrapping.
    if (until < mReceived)
        return true;
    if (until - mReceived > MaxSkip)
        return false;
    if (mReceiveChain.empty())
        return until == mReceived;
    while (mReceived < until) {
        Bytes messageKey;
        std::tie(mReceiveChain, messageKey) = chainStep(mReceiveChain);
        mSkipped.push_back({mPeer, mReceived++, std::move(messageKey)});
        // The oldest keys go first, whatever chain they belong to; their messages can no longer be
        // opened.
        if (mSkipped.size() > MaxKeptSkipped) {
            wipe(mSkipped.front().messageKey);
            mSkipped.pop_front();
        }
    }
    return true;
}

// Call skipUntil() first: the old receiving chain is overwritten here, and with it the keys of its
// messages still to come.
void Ratchet::step(const Bytes &peerRatchetKey) {
    mPrevious = mSent;
    mSent = 0;
    mReceived = 0;
    mPeer = peerRatchetKey;
    // The receiving chain needs the own key the peer has already seen, so it is derived before a
    // new pair is made for the sending chain.
    std::tie(mRoot, mReceiveChain) = rootStep(mRoot, agreeOrEmpty(mOwn.privateKey, mPeer));
    mOwn = generateX25519();
    std::tie(mRoot, mSendChain) = rootStep(mRoot, agreeOrEmpty(mOwn.privateKey, mPeer));
}

std::optional<Bytes> Ratchet::decrypt(const RatchetHeader &header, const Bytes &ciphertext) {
    if (header.ratchetKey.size() != KeySize)
        return std::nullopt;
    const Bytes associated = associatedFor(mAssociated, header);
    // Numbers start again at 0 in each chain, so the ratchet key must match as well.
    const auto skipped = std::find_if(mSkipped.begin(), mSkipped.end(), [&](const Skipped &entry) {
        return entry.number == header.number && entry.ratchetKey == header.ratchetKey;
    });
    if (skipped != mSkipped.end()) {
        auto [key, nonce] = messageCipher(skipped->messageKey);
        auto plain = open(key, nonce, ciphertext, associated);
        wipe(key);
        // The key stays when opening fails, so a forged message with the same header does not use
        // up the real one's key.
        if (plain) {
            wipe(skipped->messageKey);
            mSkipped.erase(skipped);
        }
        return plain;
    }
    // Worked on a copy: only a message that opens changes the state.
    Ratchet next = *this;
    // With messages 0 to 2 received, a header with a new key, previousCount 5 and number 1 sets
    // aside keys 3 and 4 of the old chain, steps, sets aside key 0 of the new one and opens with
    // key 1.
    if (header.ratchetKey != next.mPeer) {
        if (!next.skipUntil(header.previousCount))
            return std::nullopt;
        next.step(header.ratchetKey);
    }
    // A number already passed and not among the skipped: a replay.
    if (header.number < next.mReceived || next.mReceiveChain.empty() || !next.skipUntil(header.number))
        return std::nullopt;
    Bytes messageKey;
    std::tie(next.mReceiveChain, messageKey) = chainStep(next.mReceiveChain);
    ++next.mReceived;
    auto [key, nonce] = messageCipher(messageKey);
    auto plain = open(key, nonce, ciphertext, associated);
    wipe(messageKey);
    wipe(key);
    if (!plain)
        return std::nullopt;
    *this = std::move(next);
    return plain;
}

std::string Ratchet::serialize() const {
    std::ostringstream out;
    out << RatchetVersion;
    for (const Bytes *field :
         {&mOwn.publicKey, &mOwn.privateKey, &mPeer, &mRoot, &mSendChain, &mReceiveChain, &mAssociated})
        out << ' ' << field64(*field);
    // The count comes before the entries, so the reader knows how many groups of three follow.
    out << ' ' << mSent << ' ' << mReceived << ' ' << mPrevious << ' ' << mSkipped.size();
    for (const auto &entry : mSkipped)
        out << ' ' << field64(entry.ratchetKey) << ' ' << entry.number << ' ' << field64(entry.messageKey);
    return out.str();
}

std::optional<Ratchet> Ratchet::deserialize(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string version;
    in >> version;
    if (!in || version != RatchetVersion)
        return std::nullopt;
    Ratchet ratchet;
    bool ok = true;
    const auto next = [&]() -> Bytes {
        std::string field;
        in >> field;
        auto bytes = unfield64(field);
        // A failure sticks, so a run of fields can be read first and checked once afterwards.
        ok = ok && in && bytes.has_value();
        return bytes.value_or(Bytes{});
    };
    ratchet.mOwn.publicKey = next();
    ratchet.mOwn.privateKey = next();
    ratchet.mPeer = next();
    ratchet.mRoot = next();
    ratchet.mSendChain = next();
    ratchet.mReceiveChain = next();
    ratchet.mAssociated = next();
    std::size_t skipped = 0;
    in >> ratchet.mSent >> ratchet.mReceived >> ratchet.mPrevious >> skipped;
    // Empty chains and an empty peer key are valid, as in a new responder, so only the private key
    // and the root must have full length. The count is bounded before the loop relies on it.
    if (!ok || !in || skipped > MaxKeptSkipped || ratchet.mOwn.privateKey.size() != KeySize ||
        ratchet.mRoot.size() != KeySize)
        return std::nullopt;
    for (std::size_t i = 0; i < skipped; ++i) {
        Skipped entry;
        entry.ratchetKey = next();
        in >> entry.number;
        entry.messageKey = next();
        if (!ok || !in)
            return std::nullopt;
        ratchet.mSkipped.push_back(std::move(entry));
    }
    return ratchet;
}

} // namespace parlovox::e2e
