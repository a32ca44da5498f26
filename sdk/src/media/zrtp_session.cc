/*
 * Runs one ZRTP handshake as a state machine and ends it with SRTP keys, a short authentication
 * string and a renewed retained secret. Packets enter through onPacket, which hands each message
 * type to its handler; a handler checks mStep, verifies the peer's hash chain, stores what later
 * hashes cover and sends the next message. One slot, mLastSent, holds the message onTick repeats
 * until the peer's answer moves the step on. Both roles meet in deriveKeys, which needs the
 * winning Commit and both DHParts in place, and secure publishes the result. The outcome can be
 * read from the Secure step on, and streamKeys has a mutex of its own.
 */
#include "media/zrtp_session.hh"

#include <algorithm>
#include <random>

#include <openssl/crypto.h>

#include "text/hex.hh"

namespace parlovox::media {

using zrtp::Bytes;

namespace {

// Far above a handshake's round trips and retransmissions, below a caller's patience.
constexpr auto ZrtpHandshakeLimit = std::chrono::seconds(15);
// The cap of the doubling in onTick: waits of 50, 100, 200, then 400 ms for every later repeat.
constexpr auto LongestResend = std::chrono::milliseconds(400);
// Characters in each half of the SAS: of "k3ya" the initiator reads out "k3" and the responder
// "ya".
constexpr std::size_t HalfSas = 2;
// The z-base-32 alphabet, which the B32 SAS type uses, so invented codes look like the peer's real
// half.
constexpr char SasAlphabet[] = "ybndrfg8ejkmcpqxot1uwisza345h769";

// Keeps the caller's order, since prepareCommit takes it as preference, and drops unknown names
// and duplicates: {"DH3k", "foo", "DH3k"} becomes {"DH3k"}. Names are four characters, hence the
// trailing blank in "B32 ".
zrtp::Algorithms ours(const std::vector<std::string> &keyAgreements) {
    zrtp::Algorithms algorithms{{"S256"}, {"AES1"}, {"HS80", "HS32"}, {}, {"B32 "}};
    for (const auto &type : keyAgreements)
        if ((type == "X255" || type == "DH3k") &&
            std::find(algorithms.keyAgreements.begin(), algorithms.keyAgreements.end(), type) ==
                algorithms.keyAgreements.end())
            algorithms.keyAgreements.push_back(type);
    if (algorithms.keyAgreements.empty())
        algorithms.keyAgreements = {"X255", "DH3k"};
    return algorithms;
}

// Concatenates in the order given, with no separators or lengths. Both peers must hash the same
// bytes, so the order at each call is part of the protocol.
Bytes joined(std::initializer_list<const Bytes *> parts) {
    Bytes out;
    for (const auto *part : parts)
        out.insert(out.end(), part->begin(), part->end());
    return out;
}

// Most significant byte first: 32 becomes 00 00 00 20.
void appendBe32(Bytes &out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Any type but X255 reads as DH-3072; prepareCommit and onCommit let no third type through.
std::string readableKeyAgreement(const std::string &type) {
    return type == "X255" ? "X25519" : "DH-3072";
}

// The peer's half and three other codes, the peer's at a random place.
std::list<std::string> candidatesAround(const std::string &peerToken) {
    std::random_device random;
    std::vector<std::string> codes{peerToken};
    while (codes.size() < 4) {
        std::string code;
        for (std::size_t i = 0; i < HalfSas; ++i)
            code += SasAlphabet[random() % 32];
        // A code that is already in the list is drawn again, so the user sees four different ones.
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    // The peer's half starts at index 0; drawing 0 here leaves it there, so each of the four
    // places is possible.
    std::swap(codes[0], codes[random() % 4]);
    return {codes.begin(), codes.end()};
}

// OPENSSL_cleanse is a write the optimiser may not drop, unlike a plain fill before clear(). It
// must come before clear(), which sets the size to zero and leaves the bytes in memory.
void wipe(Bytes &bytes) {
    if (!bytes.empty())
        OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

} // namespace

ZrtpSession::ZrtpSession(std::shared_ptr<zrtp::Cache> cache, std::shared_ptr<EventSink> sink, Settled settled)
    : KeyExchange(std::move(sink), std::move(settled)), mCache(std::move(cache)) {}

ZrtpSession::~ZrtpSession() {
    // The timer stops before the secrets are wiped, because a tick works on this object's state.
    stopTimer();
    for (auto *secret : {&mH0, &mS0, &mSendKey, &mReceiveKey, &mMacKeyOwn, &mMacKeyPeer, &mZrtpKeyOwn, &mZrtpKeyPeer,
                         &mNewRs1, &mSessionKey, &mPendingSessionKey})
        wipe(*secret);
}

// Returns null without a cache, a 12-byte ZID or 32 random bytes for H0. The hash chain is built
// forwards, H0 to H3, and disclosed backwards: Hello shows H3, Commit H2, DHPart H1 and Confirm
// H0, so each message proves the sender of the one before.
std::shared_ptr<ZrtpSession> ZrtpSession::create(std::shared_ptr<zrtp::Cache> cache,
                                                 const std::vector<std::string> &keyAgreements,
                                                 std::shared_ptr<EventSink> sink, Settled settled) {
    if (!cache)
        return nullptr;
    std::shared_ptr<ZrtpSession> session(new ZrtpSession(std::move(cache), std::move(sink), std::move(settled)));
    session->mZid = session->mCache->zid();
    session->mH0 = zrtp::randomBytes(32);
    if (session->mZid.size() != 12 || session->mH0.size() != 32)
        return nullptr;
    session->mH1 = zrtp::sha256(session->mH0);
    session->mH2 = zrtp::sha256(session->mH1);
    session->mH3 = zrtp::sha256(session->mH2);
    session->mAlgorithms = ours(keyAgreements);
    // Built once and kept as bytes: helloHash, the peer's hvi check and the total hash all cover
    // exactly this message, so rebuilding it later would break them.
    session->mHello = zrtp::makeHello(session->mH3, session->mH2, session->mZid, session->mAlgorithms);
    const Bytes ssrc = zrtp::randomBytes(4);
    session->mSsrc = (uint32_t(ssrc[0]) << 24) | (uint32_t(ssrc[1]) << 16) | (uint32_t(ssrc[2]) << 8) | ssrc[3];
    return session;
}

std::string ZrtpSession::helloHash() const {
    std::lock_guard lock(mMutex);
    return "1.10 " + text::toHex(zrtp::sha256(mHello));
}

// Takes what follows the first space, so "1.10 AB12" and "AB12" both give "ab12". An empty value
// means onHello compares nothing, and a value set late applies to Hellos that arrive after it.
void ZrtpSession::expectPeerHello(const std::string &zrtpHash) {
    std::lock_guard lock(mMutex);
    const auto space = zrtpHash.find(' ');
    std::string hash = space == std::string::npos ? zrtpHash : zrtpHash.substr(space + 1);
    std::transform(hash.begin(), hash.end(), hash.begin(), [](unsigned char c) { return std::tolower(c); });
    mExpectedPeerHelloHash = hash;
}

// Sets the flag and nothing more: it is read when a Hello or HelloACK arrives, so a change does
// not start a Commit by itself.
void ZrtpSession::setMayCommit(bool mayCommit) {
    std::lock_guard lock(mMutex);
    mMayCommit = mayCommit;
}

std::optional<ZrtpSession::Outcome> ZrtpSession::outcome() const {
    std::lock_guard lock(mMutex);
    // deriveKeys fills mOutcome before the Confirms are exchanged; until they have been checked it
    // is withheld here.
    return mStep == Step::Secure ? mOutcome : std::nullopt;
}

// Compares the pick with the half the peer reads out: with the SAS "k3ya" the initiator must pick
// "ya", the responder "k3". A wrong pick also clears an earlier verified mark, in the outcome and
// in the cache. Before the Secure step nothing is changed.
bool ZrtpSession::checkToken(const std::string &token) {
    Bytes peerZid;
    bool right = false;
    {
        std::lock_guard lock(mMutex);
        if (mStep != Step::Secure || !mOutcome || !mPeer)
            return false;
        const std::string &sas = mOutcome->sas;
        right = token == (mInitiator ? sas.substr(HalfSas) : sas.substr(0, HalfSas));
        mOutcome->verified = right;
        // Copied so that the cache can be called after the lock is released.
        peerZid = mPeer->zid;
    }
    // The file is flushed to disk: not while the handshake's lock is held.
    mCache->setVerified(peerZid, right);
    return right;
}

bool ZrtpSession::isExchangePacket(const std::vector<uint8_t> &packet) const {
    return zrtp::isPacket(packet);
}

void ZrtpSession::onStart() {
    mStartedAt = std::chrono::steady_clock::now();
    sendMessage(mHello, true);
}

void ZrtpSession::onTick() {
    const auto now = std::chrono::steady_clock::now();
    // The limit covers the handshake alone; a session that is secure or already done does not time
    // out.
    if (mStep != Step::Secure && !done() && now - mStartedAt > ZrtpHandshakeLimit) {
        abort("ZRTP handshake timed out");
        return;
    }
    if (!mRetransmit || now < mResendAt)
        return;
    // The stored message is wrapped anew, so a repeat has its own sequence number and CRC.
    send(zrtp::wrap(mLastSent, ++mSequence, mSsrc));
    mResendInterval =
        std::min(mResendInterval * 2, std::chrono::duration_cast<std::chrono::milliseconds>(LongestResend));
    mResendAt = now + mResendInterval;
}

// With retransmit the message takes over the single resend slot and restarts the backoff at 50 ms.
// Without it the slot stays untouched, which lets acknowledgements and answers to repeated
// messages go out while the current message is still being resent.
void ZrtpSession::sendMessage(const Bytes &message, bool retransmit) {
    if (retransmit) {
        mLastSent = message;
        mRetransmit = true;
        mResendInterval = std::chrono::milliseconds(50);
        mResendAt = std::chrono::steady_clock::now() + mResendInterval;
    }
    send(zrtp::wrap(message, ++mSequence, mSsrc));
}

void ZrtpSession::onPacket(const std::vector<uint8_t> &packet) {
    const auto message = zrtp::unwrap(packet);
    // A secure session still reads packets, because the peer repeats Confirm2 when our Conf2ACK
    // was lost.
    if (!message || (done() && mStep != Step::Secure))
        return;
    const std::string type = zrtp::typeOf(*message);
    if (type == "Hello   ")
        onHello(*message);
    else if (type == "HelloACK") {
        mHelloAcked = true;
        // The acknowledgement may come before or after the peer's Hello, so this branch and
        // onHello both try to commit; whichever completes the pair does it. In later steps the
        // resend slot holds another message, which a late HelloACK must not stop.
        if (mStep == Step::Discovery) {
            mRetransmit = false;
            if (mMayCommit && mPeer)
                prepareCommit();
        }
    } else if (type == "Commit  ")
        onCommit(*message);
    else if (type == "DHPart1 ")
        onDhPart1(*message);
    else if (type == "DHPart2 ")
        onDhPart2(*message);
    else if (type == "Confirm1")
        onConfirm1(*message);
    else if (type == "Confirm2")
        onConfirm2(*message);
    else if (type == "Conf2ACK")
        onConf2Ack();
}

void ZrtpSession::onHello(const Bytes &message) {
    auto hello = zrtp::readHello(message);
    // A Hello with our own ZID is dropped: the two ZIDs tell the parties apart in the cache and in
    // the KDF context.
    if (!hello || hello->version.rfind("1.", 0) != 0 || hello->zid == mZid)
        return;
    if (!mExpectedPeerHelloHash.empty() && text::toHex(zrtp::sha256(message)) != mExpectedPeerHelloHash) {
        abort("ZRTP Hello differs from the one the session description announced");
        return;
    }
    // The first accepted Hello is fixed for the session. An identical repeat is acknowledged
    // again, since our HelloACK may have been lost; a different one is ignored, as later checks
    // and hashes rely on the stored bytes.
    if (mPeerHello.empty()) {
        mPeerHello = message;
        mPeer = std::move(hello);
    } else if (message != mPeerHello) {
        return;
    }
    sendMessage(zrtp::makeAck("HelloACK"), false);
    if (mStep == Step::Discovery && mMayCommit && mHelloAcked)
        prepareCommit();
}

// Needs mRetained and mKeyAgreement set for this handshake. Each id is a MAC of a retained secret
// over our role's label, so the peer can recognise a shared secret without seeing it. Where there
// is no secret a random id is sent, and the message has the same shape either way.
Bytes ZrtpSession::makeOwnDhPart(bool first) {
    const std::string_view label = first ? "Responder" : "Initiator";
    zrtp::DhPart part;
    part.h1 = mH1;
    part.rs1Id = mRetained ? zrtp::mac64(mRetained->rs1, Bytes(label.begin(), label.end())) : zrtp::randomBytes(8);
    part.rs2Id = mRetained && !mRetained->rs2.empty() ? zrtp::mac64(mRetained->rs2, Bytes(label.begin(), label.end()))
                                                      : zrtp::randomBytes(8);
    part.auxId = zrtp::randomBytes(8);
    part.pbxId = zrtp::randomBytes(8);
    part.publicValue = mKeyAgreement->publicValue();
    return zrtp::makeDhPart(first, part, mH0);
}

// Requires mPeer. With ours {X255, DH3k} and the peer offering {DH3k}, the loop passes over X255
// and settles on DH3k.
bool ZrtpSession::prepareCommit() {
    // Ours in our order, the first the peer offers too; DH-3k is mandatory to implement, so a peer that lists
    // none of ours still speaks it.
    const auto &offered = mPeer->algorithms.keyAgreements;
    mKeyAgreementType = "DH3k";
    for (const auto &type : mAlgorithms.keyAgreements)
        if (std::find(offered.begin(), offered.end(), type) != offered.end()) {
            mKeyAgreementType = type;
            break;
        }
    mKeyAgreement = zrtp::KeyAgreement::create(mKeyAgreementType);
    if (!mKeyAgreement) {
        abort("ZRTP key agreement could not start");
        return false;
    }
    mRetained = mCache->find(mPeer->zid);
    // DHPart2 is built before the Commit because hvi is a hash over it and the peer's Hello. That
    // binds us to our public value before we see the responder's; the message waits in mOwnDhPart
    // until DHPart1 arrives.
    mOwnDhPart = makeOwnDhPart(false);
    zrtp::Commit commit;
    commit.h2 = mH2;
    commit.zid = mZid;
    commit.hash = "S256";
    commit.cipher = "AES1";
    commit.authTag = "HS80";
    commit.keyAgreement = mKeyAgreementType;
    commit.sasType = "B32 ";
    commit.hvi = zrtp::sha256(joined({&mOwnDhPart, &mPeerHello}));
    mCommit = zrtp::makeCommit(commit, mH1);
    mInitiator = true;
    mStep = Step::CommitSent;
    sendMessage(mCommit, true);
    return true;
}

void ZrtpSession::onCommit(const Bytes &message) {
    // The same Commit again means our DHPart1 may be lost: it is sent once more, with the running
    // backoff left alone.
    if (mStep == Step::DhPart1Sent && message == mCommit) {
        sendMessage(mOwnDhPart, false);
        return;
    }
    if ((mStep != Step::Discovery && mStep != Step::CommitSent) || !mPeer)
        return;
    const auto commit = zrtp::readCommit(message);
    if (!commit || commit->zid != mPeer->zid)
        return;
    if (mStep == Step::CommitSent) {
        // Both sides committed (RFC 6189 4.2): the higher hvi stays initiator.
        const auto own = zrtp::readCommit(mCommit);
        // Bytes are compared from the front: own 9f.. against 3c.. keeps us initiator and drops
        // the peer's Commit. Otherwise we yield, and the key agreement, Commit and DHPart prepared
        // as initiator are replaced below.
        if (own && own->hvi > commit->hvi)
            return;
        mInitiator = false;
    }
    // The disclosed H2 must hash to the Hello's H3. It is also the key of the Hello's MAC, which
    // can be checked only now.
    if (!zrtp::sameBytes(zrtp::sha256(commit->h2), mPeer->h3) || !zrtp::macValid(mPeerHello, commit->h2)) {
        abort("ZRTP Commit does not follow the peer's Hello");
        return;
    }
    if (commit->hash != "S256" || commit->cipher != "AES1" ||
        (commit->authTag != "HS80" && commit->authTag != "HS32") || commit->sasType != "B32 " ||
        (commit->keyAgreement != "X255" && commit->keyAgreement != "DH3k")) {
        abort("ZRTP Commit names algorithms we do not speak");
        return;
    }
    mKeyAgreementType = commit->keyAgreement;
    mKeyAgreement = zrtp::KeyAgreement::create(mKeyAgreementType);
    if (!mKeyAgreement) {
        abort("ZRTP key agreement could not start");
        return;
    }
    // From here mCommit is the peer's, the one that counts. onDhPart2 checks against it and the
    // total hash includes it.
    mCommit = message;
    mPeerCommitH2 = commit->h2;
    mHelloAcked = true;
    mRetained = mCache->find(mPeer->zid);
    mOwnDhPart = makeOwnDhPart(true);
    mStep = Step::DhPart1Sent;
    sendMessage(mOwnDhPart, true);
}

// The responder sends no Commit, so its chain is followed two steps at once: H1 is hashed to H2,
// which keys the Hello's MAC, and again to H3.
void ZrtpSession::onDhPart1(const Bytes &message) {
    if (mStep == Step::DhPart2Sent && message == mPeerDhPart) {
        sendMessage(mOwnDhPart, false);
        return;
    }
    if (mStep != Step::CommitSent)
        return;
    const auto part = zrtp::readDhPart(message, mKeyAgreement->publicLength());
    if (!part)
        return;
    const Bytes h2 = zrtp::sha256(part->h1);
    if (!zrtp::sameBytes(zrtp::sha256(h2), mPeer->h3) || !zrtp::macValid(mPeerHello, h2)) {
        abort("ZRTP DHPart1 does not follow the peer's Hello");
        return;
    }
    // Stored before deriveKeys, whose total hash reads mPeerDhPart.
    mPeerDhPart = message;
    mPeerH1 = part->h1;
    if (!deriveKeys(part->publicValue, *part)) {
        abort("ZRTP key agreement failed");
        return;
    }
    mStep = Step::DhPart2Sent;
    sendMessage(mOwnDhPart, true);
}

void ZrtpSession::onDhPart2(const Bytes &message) {
    if (mStep == Step::Confirm1Sent && message == mPeerDhPart) {
        // In this step the resend slot holds Confirm1, so it is what goes out again.
        sendMessage(mLastSent, false);
        return;
    }
    if (mStep != Step::DhPart1Sent)
        return;
    const auto part = zrtp::readDhPart(message, mKeyAgreement->publicLength());
    const auto commit = zrtp::readCommit(mCommit);
    if (!part || !commit)
        return;
    // Three ties to the Commit: H1 hashes to its H2, H1 keys its MAC, and this DHPart2 with our
    // Hello hashes to its hvi. The last one shows that the initiator did not change its public
    // value after seeing ours.
    if (!zrtp::sameBytes(zrtp::sha256(part->h1), mPeerCommitH2) || !zrtp::macValid(mCommit, part->h1) ||
        !zrtp::sameBytes(zrtp::sha256(joined({&message, &mHello})), commit->hvi)) {
        abort("ZRTP DHPart2 does not follow the peer's Commit");
        return;
    }
    mPeerDhPart = message;
    mPeerH1 = part->h1;
    if (!deriveKeys(part->publicValue, *part)) {
        abort("ZRTP key agreement failed");
        return;
    }
    mStep = Step::Confirm1Sent;
    sendMessage(zrtp::makeConfirm(true, {mH0, mOutcome->verified}, mMacKeyOwn, mZrtpKeyOwn), true);
}

void ZrtpSession::onConfirm1(const Bytes &message) {
    // A repeated Confirm1 means Confirm2 may be lost; mLastSent is Confirm2 here.
    if (mStep == Step::Confirm2Sent) {
        sendMessage(mLastSent, false);
        return;
    }
    if (mStep != Step::DhPart2Sent)
        return;
    // A Confirm whose MAC is wrong may be anybody's: dropped, not fatal.
    const auto confirm = zrtp::openConfirm(message, mMacKeyPeer, mZrtpKeyPeer);
    if (!confirm)
        return;
    // H0 ends the chain: it must hash to the H1 from the DHPart, and it keys that DHPart's MAC,
    // which could not be checked earlier.
    if (!zrtp::sameBytes(zrtp::sha256(confirm->h0), mPeerH1) || !zrtp::macValid(mPeerDhPart, confirm->h0)) {
        abort("ZRTP Confirm1 breaks the peer's hash chain");
        return;
    }
    mStep = Step::Confirm2Sent;
    sendMessage(zrtp::makeConfirm(false, {mH0, mOutcome->verified}, mMacKeyOwn, mZrtpKeyOwn), true);
}

void ZrtpSession::onConfirm2(const Bytes &message) {
    // Our Conf2ACK was lost, so the initiator still repeats Confirm2. It is acknowledged again
    // without running secure() twice.
    if (mStep == Step::Secure && !mInitiator) {
        sendMessage(zrtp::makeAck("Conf2ACK"), false);
        return;
    }
    if (mStep != Step::Confirm1Sent)
        return;
    const auto confirm = zrtp::openConfirm(message, mMacKeyPeer, mZrtpKeyPeer);
    if (!confirm)
        return;
    if (!zrtp::sameBytes(zrtp::sha256(confirm->h0), mPeerH1) || !zrtp::macValid(mPeerDhPart, confirm->h0)) {
        abort("ZRTP Confirm2 breaks the peer's hash chain");
        return;
    }
    mRetransmit = false;
    // The acknowledgement goes out before secure(), which may spend time writing the cache while
    // the initiator waits.
    sendMessage(zrtp::makeAck("Conf2ACK"), false);
    secure();
}

void ZrtpSession::onConf2Ack() {
    if (mStep != Step::Confirm2Sent)
        return;
    mRetransmit = false;
    secure();
}

// Both sides must hash the same bytes, so every input is ordered by initiator and responder, not
// by own and peer. Returns false, with no keys set, when the agreement rejects the peer's value.
bool ZrtpSession::deriveKeys(const Bytes &peerPublic, const zrtp::DhPart &peerPart) {
    auto dhResult = mKeyAgreement->agree(peerPublic);
    if (!dhResult)
        return false;
    const Bytes &responderHello = mInitiator ? mPeerHello : mHello;
    const Bytes &dhPart1 = mInitiator ? mPeerDhPart : mOwnDhPart;
    const Bytes &dhPart2 = mInitiator ? mOwnDhPart : mPeerDhPart;
    const Bytes totalHash = zrtp::sha256(joined({&responderHello, &mCommit, &dhPart1, &dhPart2}));
    const Bytes &zidI = mInitiator ? mZid : mPeer->zid;
    const Bytes &zidR = mInitiator ? mPeer->zid : mZid;
    // The initiator's ZID, the responder's ZID and the total hash: 12 + 12 + 32 = 56 bytes. Every
    // key below is bound to them.
    const Bytes context = joined({&zidI, &zidR, &totalHash});

    // s1: a retained secret of ours whose id, in the peer's role, the peer sent (RFC 6189 4.3).
    Bytes s1;
    if (mRetained) {
        const std::string_view peerLabel = mInitiator ? "Responder" : "Initiator";
        const Bytes label(peerLabel.begin(), peerLabel.end());
        // Each of our secrets is tried against both ids, so sides that are one handshake apart
        // still match. If we hold rs1 = B and rs2 = A while the peer's rs1 is A, B fits neither id
        // and A fits the peer's rs1Id, so s1 = A.
        for (const Bytes *secret : {&mRetained->rs1, &mRetained->rs2})
            for (const Bytes *id : {&peerPart.rs1Id, &peerPart.rs2Id})
                if (s1.empty() && !secret->empty() && zrtp::sameBytes(zrtp::mac64(*secret, label), *id))
                    s1 = *secret;
    }
    mSecretMatched = !s1.empty();

    Bytes input;
    // The hash input starts with a counter of 1, then the DH result, the fixed label, the context
    // and three secrets, each preceded by its length. Without a match s1 is a zero length and no
    // bytes; a 32-byte s1 has the length 00 00 00 20.
    appendBe32(input, 1);
    input.insert(input.end(), dhResult->begin(), dhResult->end());
    static constexpr std::string_view Kdf = "ZRTP-HMAC-KDF";
    input.insert(input.end(), Kdf.begin(), Kdf.end());
    input.insert(input.end(), context.begin(), context.end());
    appendBe32(input, static_cast<uint32_t>(s1.size()));
    input.insert(input.end(), s1.begin(), s1.end());
    // s2 and s3 are absent: their ids, auxId and pbxId, are random in our DHPart.
    appendBe32(input, 0);
    appendBe32(input, 0);
    mS0 = zrtp::sha256(input);
    wipe(input);
    wipe(*dhResult);
    wipe(s1);

    Bytes initiatorKey = zrtp::kdf(mS0, "Initiator SRTP master key", context, 128);
    const Bytes initiatorSalt = zrtp::kdf(mS0, "Initiator SRTP master salt", context, 112);
    Bytes responderKey = zrtp::kdf(mS0, "Responder SRTP master key", context, 128);
    const Bytes responderSalt = zrtp::kdf(mS0, "Responder SRTP master salt", context, 112);
    // SRTP takes key and salt as one string: 128 + 112 bits make 30 bytes.
    initiatorKey.insert(initiatorKey.end(), initiatorSalt.begin(), initiatorSalt.end());
    responderKey.insert(responderKey.end(), responderSalt.begin(), responderSalt.end());
    // Each side sends with its own role's key, so our send key is the peer's receive key.
    mSendKey = mInitiator ? initiatorKey : responderKey;
    mReceiveKey = mInitiator ? responderKey : initiatorKey;
    wipe(initiatorKey);
    wipe(responderKey);
    const Bytes macI = zrtp::kdf(mS0, "Initiator HMAC key", context, 256);
    const Bytes macR = zrtp::kdf(mS0, "Responder HMAC key", context, 256);
    const Bytes keyI = zrtp::kdf(mS0, "Initiator ZRTP key", context, 128);
    const Bytes keyR = zrtp::kdf(mS0, "Responder ZRTP key", context, 128);
    mMacKeyOwn = mInitiator ? macI : macR;
    mMacKeyPeer = mInitiator ? macR : macI;
    mZrtpKeyOwn = mInitiator ? keyI : keyR;
    mZrtpKeyPeer = mInitiator ? keyR : keyI;
    mNewRs1 = zrtp::kdf(mS0, "retained secret", context, 256);
    // Held as pending until secure(), so streamKeys returns nothing while the Confirms are
    // outstanding.
    mPendingSessionKey = zrtp::kdf(mS0, "ZRTP Session Key", context, 256);
    mKdfContext = context;

    Outcome outcome;
    outcome.sas = zrtp::base32Sas(zrtp::kdf(mS0, "SAS", context, 256));
    // The initiator reads out the first half, the responder the second.
    outcome.localToken = mInitiator ? outcome.sas.substr(0, HalfSas) : outcome.sas.substr(HalfSas);
    outcome.remoteTokens = candidatesAround(mInitiator ? outcome.sas.substr(HalfSas) : outcome.sas.substr(0, HalfSas));
    // An earlier verification carries over only with a matching secret. A match implies mRetained
    // is set; a cached peer without one is reported as a mismatch.
    outcome.verified = mSecretMatched && mRetained->verified;
    outcome.cacheMismatch = mRetained && !mSecretMatched;
    outcome.cipher = "AES-128";
    outcome.keyAgreement = readableKeyAgreement(mKeyAgreementType);
    outcome.hash = "SHA-256";
    outcome.authTag = "HMAC-SHA1-80";
    outcome.sasType = "Base32";
    mOutcome = std::move(outcome);
    return true;
}

void ZrtpSession::secure() {
    mStep = Step::Secure;
    // RFC 6189 4.6.1: the new secret becomes rs1, the previous rs1 rs2; a mismatch forgets the old verdict.
    zrtp::Retained retained;
    retained.rs1 = mNewRs1;
    // For a first contact rs2 is empty, which makeOwnDhPart and deriveKeys treat as no secret.
    retained.rs2 = mRetained ? mRetained->rs1 : Bytes();
    retained.verified = mOutcome->verified;
    {
        std::lock_guard lock(mStreamMutex);
        // Published before succeed(), so further streams can get their keys as soon as the outcome
        // is reported.
        mSessionKey = std::exchange(mPendingSessionKey, Bytes());
    }
    // Media first: the file is flushed to disk, which may take a while.
    succeed(SrtpSuite::AesCm128HmacSha1_80, mSendKey, mReceiveKey);
    wipe(mSendKey);
    wipe(mReceiveKey);
    mCache->store(mPeer->zid, retained);
}

// Reads mKdfContext and mInitiator without mMutex: neither changes once mSessionKey is set. The
// same name gives the same keys on every call.
std::optional<std::pair<Bytes, Bytes>> ZrtpSession::streamKeys(std::string_view stream) const {
    std::lock_guard lock(mStreamMutex);
    if (mSessionKey.empty())
        return std::nullopt;
    // A master secret of the stream's own, so that no two streams ever share a key stream.
    Bytes context = mKdfContext;
    // The stream's name enters the KDF here, so "video" and "audio" get different master secrets;
    // the keys below then use the plain context.
    context.insert(context.end(), stream.begin(), stream.end());
    Bytes master = zrtp::kdf(mSessionKey, "ZRTP MSK", context, 256);
    Bytes initiator = zrtp::kdf(master, "Initiator SRTP master key", mKdfContext, 128);
    Bytes initiatorSalt = zrtp::kdf(master, "Initiator SRTP master salt", mKdfContext, 112);
    Bytes responder = zrtp::kdf(master, "Responder SRTP master key", mKdfContext, 128);
    Bytes responderSalt = zrtp::kdf(master, "Responder SRTP master salt", mKdfContext, 112);
    initiator.insert(initiator.end(), initiatorSalt.begin(), initiatorSalt.end());
    responder.insert(responder.end(), responderSalt.begin(), responderSalt.end());
    for (Bytes *secret : {&master, &initiatorSalt, &responderSalt})
        wipe(*secret);
    // Own key first: the initiator's for the initiator, the responder's for the responder.
    return mInitiator ? std::make_pair(std::move(initiator), std::move(responder))
                      : std::make_pair(std::move(responder), std::move(initiator));
}

// Stops the resends before reporting the failure; mStep stays where it was.
void ZrtpSession::abort(const std::string &why) {
    mRetransmit = false;
    fail(why);
}

} // namespace parlovox::media
