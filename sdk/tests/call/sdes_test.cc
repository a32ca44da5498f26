/*
 * Tests SDES, which carries SRTP keys in the a=crypto lines of SDP, from the text down to
 * protected packets. parseSdp() and formatSdp() turn the lines into records and back.
 * answerCryptoOffer() picks a line from a peer's offer, and readCryptoAnswer() matches a peer's
 * answer to ours; both yield a send key and a receive key. SrtpSession works with such a pair,
 * where one end's send key is the other end's receive key.
 */
#include <gtest/gtest.h>

#include "call/sdes.hh"
#include "call/sdp.hh"
#include "media/srtp_session.hh"
#include "sip/log_redaction.hh"
#include "text/base64.hh"

namespace parlovox::call {
namespace {

// base64 of 30 bytes: a usable key and salt.
const std::string KeyA = "WnD7c1ksDGs+dIefCEy4A9qwR2gtJ7Qq8+ApIKTm";
// As long as KeyA but different, so that a mix-up of the two keys shows.
const std::string KeyB = "MTIzNDU2Nzg5QUJDREUwMTIzNDU2Nzg5QUJjZGVm";

TEST(Sdes, readsAndWritesCryptoLines) {
    const auto session = parseSdp("v=0\r\n"
                                  "o=- 1 1 IN IP4 192.0.2.1\r\n"
                                  "c=IN IP4 192.0.2.1\r\n"
                                  "m=audio 4000 RTP/SAVP 0\r\n"
                                  "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" +
                                  KeyA +
                                  "|2^20|1:4 KDR=1\r\n"
                                  "a=crypto:x AES_CM_128_HMAC_SHA1_80 inline:" +
                                  KeyA +
                                  "\r\n"
                                  "a=crypto:3 AES_CM_128_HMAC_SHA1_32 key:" +
                                  KeyB +
                                  "\r\n"
                                  "a=crypto:4 AES_CM_128_HMAC_SHA1_32 inline:" +
                                  KeyB + "\r\n");
    ASSERT_TRUE(session && session->audio);
    EXPECT_TRUE(session->audio->secure());
    // Lifetime, MKI and session parameters are dropped; lines without a number tag or an inline key are skipped.
    ASSERT_EQ(session->audio->cryptos.size(), 2u);
    EXPECT_EQ(session->audio->cryptos[0].tag, 1);
    EXPECT_EQ(session->audio->cryptos[0].suite, "AES_CM_128_HMAC_SHA1_80");
    EXPECT_EQ(session->audio->cryptos[0].key, KeyA);
    // The second line's tag is x and the third says key: where inline: belongs, so the fourth line
    // ends up at index 1 and keeps its own tag, 4.
    EXPECT_EQ(session->audio->cryptos[1].tag, 4);
    EXPECT_EQ(session->audio->cryptos[1].key, KeyB);

    // Writes the parsed session out and reads it again, so that anything the writer loses shows up
    // as a difference.
    const auto again = parseSdp(formatSdp(*session));
    ASSERT_TRUE(again && again->audio);
    EXPECT_EQ(again->audio->profile, "RTP/SAVP");
    ASSERT_EQ(again->audio->cryptos.size(), 2u);
    EXPECT_EQ(again->audio->cryptos[1].suite, "AES_CM_128_HMAC_SHA1_32");
    EXPECT_EQ(again->audio->cryptos[1].key, KeyB);
}

TEST(Sdes, offersBothSuitesWithFreshKeys) {
    const auto first = makeCryptoOffer();
    const auto second = makeCryptoOffer();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].tag, 1);
    EXPECT_EQ(first[0].suite, "AES_CM_128_HMAC_SHA1_80");
    EXPECT_EQ(first[1].tag, 2);
    EXPECT_EQ(first[1].suite, "AES_CM_128_HMAC_SHA1_32");
    for (const auto &line : first)
        EXPECT_EQ(text::base64Decode(line.key).size(), media::SrtpKeyLength);
    // Keys must differ between the lines of one offer and between offers: in counter mode, a key
    // used twice can repeat the keystream.
    EXPECT_NE(first[0].key, first[1].key);
    EXPECT_NE(first[0].key, second[0].key);
}

struct OfferCase {
    const char *name;
    std::vector<SdpCrypto> offer;
    // -1: refused.
    int chosenTag;
};

class SdesOfferTest : public ::testing::TestWithParam<OfferCase> {};

// Lines are tried in the offer's order. One with an unknown suite or an unusable key is passed
// over, and the offer is refused when no line is left.
TEST_P(SdesOfferTest, answersTheFirstLineItCanUse) {
    const auto &c = GetParam();
    const auto answer = answerCryptoOffer(c.offer);
    if (c.chosenTag < 0) {
        EXPECT_FALSE(answer);
        return;
    }
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->line.tag, c.chosenTag);
    // The case names only a tag, so its line is looked up again. The result is dereferenced at
    // once, so chosenTag must be one of the tags in the offer.
    const auto &offered =
        *std::find_if(c.offer.begin(), c.offer.end(), [&](const SdpCrypto &line) { return line.tag == c.chosenTag; });
    EXPECT_EQ(answer->line.suite, offered.suite);
    // Our answer carries a key of our own; the offer's key is what we receive with.
    EXPECT_NE(answer->line.key, offered.key);
    EXPECT_EQ(answer->agreement.sendKey, text::base64Decode(answer->line.key));
    EXPECT_EQ(answer->agreement.receiveKey, text::base64Decode(offered.key));
}

// Eight characters with one pad give 5 bytes, far short of the 30 needed, so tag 2 is chosen. In
// the padding case 120 of 124 characters are padding: 93 bytes less 120 would be a negative
// length, so that line must be passed over too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdesOfferTest,
    ::testing::Values(
        OfferCase{"first", {{1, "AES_CM_128_HMAC_SHA1_80", KeyA}, {2, "AES_CM_128_HMAC_SHA1_32", KeyB}}, 1},
        OfferCase{"unknownSuiteSkipped", {{5, "F8_128_HMAC_SHA1_80", KeyA}, {7, "AES_CM_128_HMAC_SHA1_32", KeyB}}, 7},
        OfferCase{
            "shortKeySkipped", {{1, "AES_CM_128_HMAC_SHA1_80", "c2hvcnQ="}, {2, "AES_CM_128_HMAC_SHA1_80", KeyB}}, 2},
        OfferCase{"notBase64Skipped", {{1, "AES_CM_128_HMAC_SHA1_80", "!!!!"}}, -1},
        OfferCase{
            "morePaddingThanKeySkipped",
            {{1, "AES_CM_128_HMAC_SHA1_80", "AAAA" + std::string(120, '=')}, {2, "AES_CM_128_HMAC_SHA1_32", KeyB}},
            2},
        OfferCase{"nothingUsable", {{1, "AES_256_CM_HMAC_SHA1_80", KeyA}}, -1}, OfferCase{"noLines", {}, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Sdes, readsTheAnswerToItsOffer) {
    const std::vector<SdpCrypto> offered{{1, "AES_CM_128_HMAC_SHA1_80", KeyA}, {2, "AES_CM_128_HMAC_SHA1_32", KeyB}};
    // The answer names tag 2, so we send with the key of our own second line, KeyB, and receive
    // with the key the answer brings, KeyA.
    const auto agreement = readCryptoAnswer({{2, "AES_CM_128_HMAC_SHA1_32", KeyA}}, offered);
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->suite, media::SrtpSuite::AesCm128HmacSha1_32);
    EXPECT_EQ(agreement->sendKey, text::base64Decode(KeyB));
    EXPECT_EQ(agreement->receiveKey, text::base64Decode(KeyA));
    // A tag we did not offer, a suite changed under our tag, or no line at all settle nothing.
    EXPECT_FALSE(readCryptoAnswer({{3, "AES_CM_128_HMAC_SHA1_32", KeyA}}, offered));
    // Tag 1 was offered with the 80-bit suite, so an answer that names the 32-bit one under it is
    // turned down.
    EXPECT_FALSE(readCryptoAnswer({{1, "AES_CM_128_HMAC_SHA1_32", KeyA}}, offered));
    EXPECT_FALSE(readCryptoAnswer({}, offered));
}

// Builds a 172-byte RTP packet: a 12-byte header with version 2, payload type 0, timestamp 1 and a
// fixed SSRC, then 160 bytes counting up from 0. The sequence number goes in high byte first, so
// 0x0102 becomes 1, 2.
std::vector<uint8_t> rtpPacket(uint16_t sequence) {
    std::vector<uint8_t> packet{
        0x80, 0,   static_cast<uint8_t>(sequence >> 8), static_cast<uint8_t>(sequence), 0, 0, 0, 1, 0x12, 0x34,
        0x56, 0x78};
    for (int i = 0; i < 160; ++i)
        packet.push_back(static_cast<uint8_t>(i));
    return packet;
}

TEST(Sdes, srtpSessionsOfBothEndsUnderstandEachOther) {
    const auto keyA = text::base64Decode(KeyA);
    const auto keyB = text::base64Decode(KeyB);
    // The send key comes before the receive key, so bob is given the same two keys the other way
    // round.
    auto alice = media::SrtpSession::create(media::SrtpSuite::AesCm128HmacSha1_80, keyA, keyB);
    auto bob = media::SrtpSession::create(media::SrtpSuite::AesCm128HmacSha1_80, keyB, keyA);
    ASSERT_TRUE(alice && bob);
    EXPECT_FALSE(media::SrtpSession::create(media::SrtpSuite::AesCm128HmacSha1_80, {1, 2, 3}, keyA));

    const auto plain = rtpPacket(1);
    auto wire = plain;
    ASSERT_TRUE(alice->protect(wire, false));
    // The 80-bit authentication tag adds 10 bytes: 172 become 182.
    EXPECT_EQ(wire.size(), plain.size() + 10);
    // The header stays readable, the payload does not.
    EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 12, wire.begin()));
    EXPECT_FALSE(std::equal(plain.begin() + 12, plain.end(), wire.begin() + 12));
    // unprotect() works in place, so the copies must be taken while wire is still protected.
    auto replayed = wire;
    auto tampered = wire;
    tampered[40] ^= 1;
    // The damaged copy goes first on purpose: its failure must not mark the sequence number as
    // seen, or the genuine packet after it would be refused as a replay.
    EXPECT_FALSE(bob->unprotect(tampered, false));
    ASSERT_TRUE(bob->unprotect(wire, false));
    EXPECT_EQ(wire, plain);
    // This copy is intact and refused only because its sequence number was already accepted.
    EXPECT_FALSE(bob->unprotect(replayed, false));
    // Alice's key is not Bob's: what Alice sends, Alice cannot read back.
    auto own = rtpPacket(2);
    ASSERT_TRUE(alice->protect(own, false));
    EXPECT_FALSE(alice->unprotect(own, false));
}

TEST(Sdes, keysAreHiddenInLoggedMessages) {
    const std::string line = "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + KeyA + "|2^20|1:4";
    const std::string logged = sip::redactSecrets(line);
    EXPECT_EQ(logged.find(KeyA), std::string::npos);
    // Only the key is replaced; the suite, lifetime and MKI stay readable in the log.
    EXPECT_EQ(logged, "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:<hidden>|2^20|1:4");
}

} // namespace
} // namespace parlovox::call
