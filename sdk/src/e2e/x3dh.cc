/*
 * Lets a device agree on a secret with another from its published keys alone, and starts a Ratchet
 * from it on each side. initiate() uses the peer's bundle and returns the header from which
 * respond() repeats the same agreements with the matching private keys. Both must keep the same
 * order of agreements and join the identities with the initiator's first; otherwise the two
 * ratchets differ and no message opens.
 */
#include "e2e/x3dh.hh"

namespace parlovox::e2e {

namespace {

constexpr std::string_view AgreementInfo = "parlovox x3dh";

// The secret of the four (or three) agreements, after the 32 0xFF bytes that set X25519 apart (X3DH 2.2).
std::optional<Bytes> sharedSecret(std::initializer_list<std::optional<Bytes>> agreements) {
    Bytes input(KeySize, 0xff);
    for (const auto &agreement : agreements) {
        // One failed agreement gives up the whole secret, rather than deriving one from the rest.
        if (!agreement)
            return std::nullopt;
        input.insert(input.end(), agreement->begin(), agreement->end());
    }
    Bytes secret = hkdf({}, input, AgreementInfo, KeySize);
    // The joined agreements are enough to derive the secret again.
    wipe(input);
    return secret;
}

} // namespace

// The lengths are checked before the signature, which must cover the identity key together with
// the signed pre-key and its id.
bool PeerBundle::valid() const {
    return identityKey.size() == KeySize && signingKey.size() == KeySize && signedPreKey.size() == KeySize &&
           (!oneTimePreKeyId || oneTimePreKey.size() == KeySize) &&
           verify(signingKey, signedPreKeyMessage(identityKey, signedPreKeyId, signedPreKey), signature);
}

std::optional<Initiated> initiate(const LocalDevice &me, const PeerBundle &peer) {
    if (!peer.valid())
        return std::nullopt;
    KeyPair ephemeral = generateX25519();
    // The one-time pre-key adds a fourth agreement at the end. The first three are the same in
    // both cases, and respond() lists them in this order.
    std::optional<Bytes> secret = peer.oneTimePreKeyId ? sharedSecret({agree(me.identity.privateKey, peer.signedPreKey),
                                                                       agree(ephemeral.privateKey, peer.identityKey),
                                                                       agree(ephemeral.privateKey, peer.signedPreKey),
                                                                       agree(ephemeral.privateKey, peer.oneTimePreKey)})
                                                       : sharedSecret({agree(me.identity.privateKey, peer.signedPreKey),
                                                                       agree(ephemeral.privateKey, peer.identityKey),
                                                                       agree(ephemeral.privateKey, peer.signedPreKey)});
    if (!secret)
        return std::nullopt;
    const Bytes mine = me.publicIdentity();
    const Bytes theirs = peer.publicIdentity();
    // The signed pre-key also serves as the peer's first ratchet key, which is why respond() hands
    // the same pair to Ratchet::responder().
    Initiated initiated{Ratchet::initiator(*secret, peer.signedPreKey, concat({&mine, &theirs})), {}};
    wipe(*secret);
    initiated.header.identityKey = me.identity.publicKey;
    initiated.header.signingKey = me.signing.publicKey;
    // The peer needs this public half for its agreements, and SessionCipher uses it in base64 as
    // the session's id.
    initiated.header.baseKey = ephemeral.publicKey;
    initiated.header.signedPreKeyId = peer.signedPreKeyId;
    initiated.header.oneTimePreKeyId = peer.oneTimePreKeyId;
    wipe(ephemeral.privateKey);
    return initiated;
}

// A wrong secret is not noticed here: it shows when the first message fails to decrypt. The caller
// should therefore use up the one-time pre-key only after that message has opened.
std::optional<Ratchet> respond(const LocalDevice &me, const KeyPair &signedPreKey,
                               const std::optional<KeyPair> &oneTimePreKey, const PreKeyHeader &header) {
    if (header.identityKey.size() != KeySize || header.signingKey.size() != KeySize ||
        header.baseKey.size() != KeySize || header.oneTimePreKeyId.has_value() != oneTimePreKey.has_value())
        return std::nullopt;
    // Each agreement joins the same two keys as its counterpart in initiate(), with private and
    // public halves swapped, so the results are equal.
    std::optional<Bytes> secret = oneTimePreKey ? sharedSecret({agree(signedPreKey.privateKey, header.identityKey),
                                                                agree(me.identity.privateKey, header.baseKey),
                                                                agree(signedPreKey.privateKey, header.baseKey),
                                                                agree(oneTimePreKey->privateKey, header.baseKey)})
                                                : sharedSecret({agree(signedPreKey.privateKey, header.identityKey),
                                                                agree(me.identity.privateKey, header.baseKey),
                                                                agree(signedPreKey.privateKey, header.baseKey)});
    if (!secret)
        return std::nullopt;
    const Bytes theirs = header.publicIdentity();
    const Bytes mine = me.publicIdentity();
    auto ratchet = Ratchet::responder(*secret, signedPreKey, concat({&theirs, &mine}));
    wipe(*secret);
    return ratchet;
}

} // namespace parlovox::e2e
