#include "e2e/session_cipher.hh"

#include "logging/log.hh"

namespace parlovox::e2e {

bool SessionCipher::start(const std::string &localUser, const PeerBundle &bundle) {
    const LocalDevice me = mIdentities.device(localUser);
    auto initiated = initiate(me, bundle);
    if (!initiated) {
        log(LogLevel::Warning, "e2e", "the keys of device " + bundle.device + " do not hold together: refused");
        return false;
    }
    Session session{localUser,
                    bundle.user,
                    bundle.device,
                    base64(initiated->header.baseKey),
                    bundle.publicIdentity(),
                    std::move(initiated->ratchet),
                    std::move(initiated->header)};
    return mSessions.save(session);
}

std::optional<KeyBox> SessionCipher::seal(const std::string &localUser, const std::string &peerDevice,
                                          const Bytes &plain) {
    auto session = mSessions.current(localUser, peerDevice);
    if (!session || !session->ratchet.canSend())
        return std::nullopt;
    auto sealed = session->ratchet.encrypt(plain);
    // The state moves before the message leaves: a key is never used twice, even when the store fails later.
    if (!mSessions.save(*session))
        return std::nullopt;
    return KeyBox{peerDevice, session->id, session->pending, sealed.header.encode(), std::move(sealed.ciphertext)};
}

std::optional<SessionCipher::Opened> SessionCipher::open(const std::string &localUser, const std::string &peerUser,
                                                         const std::string &peerDevice, const KeyBox &box,
                                                         const std::function<bool(const Bytes &plain)> &accept) {
    const auto header = RatchetHeader::decode(box.header);
    if (!header)
        return std::nullopt;
    if (auto session = mSessions.find(localUser, peerDevice, box.session)) {
        // Another member presenting someone else's session: refused before it could use up one of its keys.
        if (session->peerUser != peerUser)
            return std::nullopt;
        auto plain = session->ratchet.decrypt(*header, box.ciphertext);
        if (!plain || !accept(*plain))
            return std::nullopt;
        // The peer answered on the session this side started: no need to repeat how it began.
        session->pending.reset();
        mSessions.save(*session);
        return Opened{std::move(*plain), session->peerIdentity, false};
    }
    if (!box.preKey || base64(box.preKey->baseKey) != box.session)
        return std::nullopt;
    const auto &preKey = *box.preKey;
    const auto signedPreKey = mIdentities.signedPreKey(localUser, preKey.signedPreKeyId);
    const auto oneTimePreKey = preKey.oneTimePreKeyId ? mIdentities.oneTimePreKey(localUser, *preKey.oneTimePreKeyId)
                                                      : std::optional<KeyPair>();
    // A one-time pre-key used already: an old first message again, or someone else's use of the same key.
    if (!signedPreKey || (preKey.oneTimePreKeyId && !oneTimePreKey))
        return std::nullopt;
    auto ratchet = respond(mIdentities.device(localUser), *signedPreKey, oneTimePreKey, preKey);
    if (!ratchet)
        return std::nullopt;
    auto plain = ratchet->decrypt(*header, box.ciphertext);
    if (!plain || !accept(*plain))
        return std::nullopt;
    Session session{localUser, peerUser, peerDevice, box.session, preKey.publicIdentity(), std::move(*ratchet), {}};
    if (!mSessions.save(session))
        return std::nullopt;
    if (preKey.oneTimePreKeyId)
        mIdentities.consumeOneTimePreKey(localUser, *preKey.oneTimePreKeyId);
    return Opened{std::move(*plain), session.peerIdentity, true};
}

} // namespace parlovox::e2e
