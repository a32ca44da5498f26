/*
 * Runs ZRTP handshakes between two audio streams in one process and checks what both ends settle
 * on: the short authentication string, retained secrets, the key agreement chosen and keys for a
 * further stream. A ZrtpEnd joins a file card, a stream and a session; ZrtpCall links two of them
 * through a WireTap and starts them, and settle() runs the event sink until both have reported.
 * Successive calls in a test are tied together by cache files in its temporary folder: a later
 * call opens the same names and meets the earlier secrets. The last tests check the key agreements
 * without any stream.
 */
#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "media/audio_stream.hh"
#include "media/file_sound_card.hh"
#include "media/g711.hh"
#include "media/media_test_support.hh"
#include "media/wav_file.hh"
#include "media/wire_tap.hh"
#include "media/zrtp_session.hh"
#include "media/zrtp_shared_keys.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using media::ZrtpSession;

constexpr int ZrtpCardRate = 48000;
constexpr std::size_t ZrtpRtpHeader = 12;
constexpr std::size_t ZrtpPcmuBytesPer20Ms = 160;
const media::RtpPayload ZrtpPcmu{0, "PCMU", 8000, 1};

// One end of a ZRTP-keyed stream: a tone (or silence) in, a file out, and what its handshake settled.
struct ZrtpEnd {
    // The callbacks set here capture this, so an end must stay at the address where it was built.
    ZrtpEnd(TempFolder &folder, const std::string &name, std::shared_ptr<TestEventSink> sink, double toneHz,
            std::shared_ptr<media::zrtp::Cache> cache, bool mayCommit,
            const std::vector<std::string> &keyAgreements = {})
        : output(folder.file(name + "-out.wav")), stream(sink) {
        const std::string input = folder.file(name + "-in.wav");
        // A toneHz of 0 selects silence: 24000 zero samples, half a second at the card's rate.
        media::writeWavFile(input, ZrtpCardRate, 1,
                            toneHz > 0 ? makeTone(toneHz, ZrtpCardRate, 0.5) : std::vector<int16_t>(ZrtpCardRate / 2));
        card = std::make_shared<media::FileSoundCard>(name, input, output);
        stream.setListener(
            {.onStatsUpdated = [this](const CallStats &s) { packetsReceived = s.values().packetsReceived; },
             .onDtmfReceived = {}});
        // Called when the handshake ends either way; on failure ok is false and why says what went
        // wrong.
        session = ZrtpSession::create(std::move(cache), keyAgreements, sink, [this](bool ok, const std::string &why) {
            settled = ok;
            reason = why;
        });
        // In these tests the caller's end alone may commit, which fixes which side starts the key
        // agreement.
        session->setMayCommit(mayCommit);
    }

    // ASSERT_TRUE returns from the function it stands in, so it needs a void method and could not
    // be used in the constructor. A failure here is recorded, but the calling test goes on.
    void start() {
        media::AudioStreamParams params;
        params.sendPayload = ZrtpPcmu;
        params.captureCard = card;
        params.playbackCard = card;
        params.cardRate = ZrtpCardRate;
        // The session goes in as the stream's protection, so the handshake runs once the stream
        // does.
        params.protection = session;
        ASSERT_TRUE(stream.start(params));
    }

    std::string output;
    std::shared_ptr<media::FileSoundCard> card;
    media::AudioStream stream;
    std::shared_ptr<ZrtpSession> session;
    // Empty while the handshake runs, then true for success or false for failure. Testing the
    // optional itself tells only that it has ended; the value has to be read as well.
    std::optional<bool> settled;
    std::string reason;
    unsigned long long packetsReceived = 0;
};

// Two ends on loopback with a tap between them; the caller commits.
struct ZrtpCall {
    // The order matters: the tap needs both bound ports, the streams need the tap's ports as their
    // remote address, and both Hello hashes must be known before the first packets flow. The
    // checks are EXPECTs because an ASSERT cannot return from a constructor.
    ZrtpCall(TempFolder &folder, const std::string &name, std::shared_ptr<TestEventSink> sink,
             std::shared_ptr<media::zrtp::Cache> callerCache, std::shared_ptr<media::zrtp::Cache> calleeCache,
             const std::vector<std::string> &calleeKeyAgreements = {})
        : caller(folder, name + "-caller", sink, 1000, std::move(callerCache), true),
          callee(folder, name + "-callee", sink, 0, std::move(calleeCache), false, calleeKeyAgreements) {
        EXPECT_TRUE(caller.stream.bind("127.0.0.1"));
        EXPECT_TRUE(callee.stream.bind("127.0.0.1"));
        tap = std::make_unique<WireTap>(caller.stream.localRtpPort(), callee.stream.localRtpPort());
        EXPECT_TRUE(caller.stream.setRemote("127.0.0.1", tap->portForA(), tap->portForA()));
        EXPECT_TRUE(callee.stream.setRemote("127.0.0.1", tap->portForB(), tap->portForB()));
        // Each side's description announced its Hello.
        caller.session->expectPeerHello(callee.session->helloHash());
        callee.session->expectPeerHello(caller.session->helloHash());
        caller.start();
        callee.start();
    }
    // Both streams stop before the members are destroyed. The tap, declared last, goes first, when
    // nothing is sending through it any more.
    ~ZrtpCall() {
        caller.stream.stop();
        callee.stream.stop();
    }

    ZrtpEnd caller;
    ZrtpEnd callee;
    std::unique_ptr<WireTap> tap;
};

class ZrtpTest : public ::testing::Test {
protected:
    // Makes a new Cache each time, while the same name means the same file. That is how a test
    // plays a later run of the program.
    std::shared_ptr<media::zrtp::Cache> cacheOf(const std::string &name) {
        return std::make_shared<media::zrtp::Cache>(folder.file(name + ".zrtp"));
    }
    // Runs a call until both sides settled and the callee heard some audio.
    bool settle(ZrtpCall &call, unsigned long long packets = 10) {
        // A side that failed counts as settled too, so tests that need a keyed call also check the
        // value. The callee's packet count shows that protected audio really arrived and was
        // accepted.
        return sink->runUntil(
            [&] { return call.caller.settled && call.callee.settled && call.callee.packetsReceived >= packets; }, 10s);
    }

    TempFolder folder;
    std::shared_ptr<TestEventSink> sink = std::make_shared<TestEventSink>();
};

TEST_F(ZrtpTest, bothSidesAgreeOnTheSasAndNothingPlainCrossesTheWire) {
    // Held by pointer so that reset() can end the call halfway through the test, before its output
    // file is read.
    auto call = std::make_unique<ZrtpCall>(folder, "first", sink, cacheOf("caller"), cacheOf("callee"));
    ASSERT_TRUE(settle(*call, 75)) << call->caller.reason << " / " << call->callee.reason;
    ASSERT_TRUE(*call->caller.settled) << call->caller.reason;
    ASSERT_TRUE(*call->callee.settled) << call->callee.reason;
    const auto caller = call->caller.session->outcome();
    const auto callee = call->callee.session->outcome();
    ASSERT_TRUE(caller && callee);
    EXPECT_EQ(caller->sas, callee->sas);
    EXPECT_EQ(caller->sas.size(), 4u);
    // The string is the two codes joined, with the caller's first.
    EXPECT_EQ(caller->localToken + callee->localToken, caller->sas);
    // Each side's four candidates are distinct and hold the other's code exactly once.
    for (const auto &[mine, theirs] : {std::pair{*caller, *callee}, std::pair{*callee, *caller}}) {
        ASSERT_EQ(mine.remoteTokens.size(), 4u);
        EXPECT_EQ(std::count(mine.remoteTokens.begin(), mine.remoteTokens.end(), theirs.localToken), 1);
        std::vector<std::string> sorted(mine.remoteTokens.begin(), mine.remoteTokens.end());
        std::sort(sorted.begin(), sorted.end());
        // unique() needs sorted input and returns the end if it removed nothing, which means that
        // no two codes are equal.
        EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    }
    // Nobody has picked a code yet and both cache files are new, so there is neither a verdict nor
    // an old secret that could differ.
    EXPECT_FALSE(caller->verified);
    EXPECT_FALSE(caller->cacheMismatch);
    EXPECT_EQ(caller->keyAgreement, "X25519");
    EXPECT_EQ(caller->cipher, "AES-128");
    // Copied now because reset() destroys the tap together with the call.
    const auto wire = call->tap->captured();
    call.reset();

    bool zrtpFromCaller = false, zrtpFromCallee = false;
    std::vector<int16_t> decodedFromWire;
    int rtpFromCaller = 0;
    for (const auto &datagram : wire) {
        // ZRTP packets start with 0x10, whose top two bits are 00, while RTP's version 2 makes
        // them 10. The first byte is enough to separate the two.
        const bool zrtp = !datagram.bytes.empty() && datagram.bytes[0] == 0x10;
        (datagram.fromA ? zrtpFromCaller : zrtpFromCallee) |= zrtp;
        // Leaves the caller's PCMU packets: version 2, and payload type 0 once the marker bit is
        // masked off. RTCP drops out, as its packet types do not give 0 under that mask.
        if (!datagram.fromA || datagram.bytes.size() <= ZrtpRtpHeader || (datagram.bytes[0] & 0xc0) != 0x80 ||
            (datagram.bytes[1] & 0x7f) != ZrtpPcmu.number)
            continue;
        ++rtpFromCaller;
        // Every packet carries SRTP's 80-bit tag: no plain packet left before the handshake either.
        EXPECT_EQ(datagram.bytes.size(), ZrtpRtpHeader + ZrtpPcmuBytesPer20Ms + 10);
        for (std::size_t i = ZrtpRtpHeader; i < ZrtpRtpHeader + ZrtpPcmuBytesPer20Ms && i < datagram.bytes.size(); ++i)
            decodedFromWire.push_back(media::g711::ulawToLinear(datagram.bytes[i]));
    }
    EXPECT_TRUE(zrtpFromCaller);
    EXPECT_TRUE(zrtpFromCallee);
    // Without enough packets the small share of the tone below would prove little.
    ASSERT_GT(rtpFromCaller, 50);
    // Ciphertext read as mu-law is noise, in which 1 kHz does not stand out.
    EXPECT_LT(toneShare(decodedFromWire, 1000, 8000, 0), 0.05);
    int rate = 0, channels = 0;
    std::vector<int16_t> heard;
    ASSERT_TRUE(media::readWavFile(folder.file("first-callee-out.wav"), rate, channels, heard));
    EXPECT_GT(toneShare(heard, 1000, ZrtpCardRate, ZrtpCardRate / 4), 0.8);

    // The secrets file is the user's alone.
    struct stat info {};
    ASSERT_EQ(::stat(folder.file("caller.zrtp").c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ZrtpTest, helloOtherThanTheAnnouncedOneEndsTheHandshake) {
    // There is no tap here: the ends address each other directly, and the test looks at their
    // results alone.
    ZrtpEnd caller(folder, "caller", sink, 1000, cacheOf("caller"), true);
    ZrtpEnd callee(folder, "callee", sink, 0, cacheOf("callee"), false);
    ASSERT_TRUE(caller.stream.bind("127.0.0.1"));
    ASSERT_TRUE(callee.stream.bind("127.0.0.1"));
    ASSERT_TRUE(caller.stream.setRemote("127.0.0.1", callee.stream.localRtpPort()));
    ASSERT_TRUE(callee.stream.setRemote("127.0.0.1", caller.stream.localRtpPort()));
    // The callee's description announced another Hello than the one that comes: a man in the middle's, say.
    auto stranger = ZrtpSession::create(cacheOf("stranger"), {}, sink, {});
    caller.session->expectPeerHello(stranger->helloHash());
    callee.session->expectPeerHello(caller.session->helloHash());
    caller.start();
    callee.start();
    // Waits for the caller alone, the end that was given the wrong hash. The callee was told the
    // right one and may have nothing to report.
    ASSERT_TRUE(sink->runUntil([&] { return caller.settled.has_value(); }, 5s));
    EXPECT_FALSE(*caller.settled);
    // The wording of the reason tells this refusal from a timeout or another failure.
    EXPECT_NE(caller.reason.find("announced"), std::string::npos) << caller.reason;
    EXPECT_FALSE(caller.session->outcome());
    caller.stream.stop();
    callee.stream.stop();
    // The failed handshake must hold the audio back as well, not just report an error.
    EXPECT_EQ(callee.packetsReceived, 0u);
}

TEST_F(ZrtpTest, peerOfferingOnlyDh3kIsKeyedWithDh3k) {
    // Limits the callee alone. The caller keeps its default offer, which in the first test led to
    // X25519, so the result has to follow from what both ends support.
    ZrtpCall call(folder, "dh3k", sink, cacheOf("caller"), cacheOf("callee"), {"DH3k"});
    ASSERT_TRUE(settle(call, 25)) << call.caller.reason << " / " << call.callee.reason;
    ASSERT_TRUE(*call.caller.settled && *call.callee.settled);
    const auto caller = call.caller.session->outcome();
    const auto callee = call.callee.session->outcome();
    ASSERT_TRUE(caller && callee);
    // The outcome shows a display name, which differs from the type "DH3k" passed in.
    EXPECT_EQ(caller->keyAgreement, "DH-3072");
    EXPECT_EQ(callee->keyAgreement, "DH-3072");
    EXPECT_EQ(caller->sas, callee->sas);
}

struct PickCase {
    const char *name;
    // Which code the caller's user picks: the callee's, another candidate, or " " (no match).
    enum { Right, Wrong, NoMatch } pick;
    bool verified;
};

void PrintTo(const PickCase &c, std::ostream *out) {
    *out << c.name;
}

// ZrtpTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class ZrtpPickTest : public ZrtpTest, public ::testing::WithParamInterface<PickCase> {};

// Makes two calls over the same cache files. The first one checks the pick and its immediate
// verdict, the second one that the verdict was stored and the secrets still match.
TEST_P(ZrtpPickTest, pickIsCheckedAndRememberedForTheNextCall) {
    const auto &c = GetParam();
    auto callerCache = cacheOf("caller");
    auto calleeCache = cacheOf("callee");
    std::string calleeCode;
    {
        // The block stops the first call before the second one opens the same files.
        ZrtpCall first(folder, "first", sink, callerCache, calleeCache);
        ASSERT_TRUE(settle(first));
        const auto outcome = first.caller.session->outcome();
        calleeCode = first.callee.session->outcome()->localToken;
        // A wrong pick can be found among the candidates, since they are four distinct codes with
        // the callee's among them once.
        std::string pick = " ";
        if (c.pick == PickCase::Right)
            pick = calleeCode;
        else if (c.pick == PickCase::Wrong)
            pick = *std::find_if(outcome->remoteTokens.begin(), outcome->remoteTokens.end(),
                                 [&](const auto &code) { return code != calleeCode; });
        EXPECT_EQ(first.caller.session->checkToken(pick), c.verified);
        // Fetched again, because the outcome taken above dates from before the check.
        EXPECT_EQ(first.caller.session->outcome()->verified, c.verified);
    }
    // A new run of the engine reads the file again: the peer is known, its secret matches.
    ZrtpCall next(folder, "next", sink, cacheOf("caller"), cacheOf("callee"));
    ASSERT_TRUE(settle(next));
    const auto outcome = next.caller.session->outcome();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->verified, c.verified);
    // Even a failed pick leaves the retained secrets equal on both ends; just the verdict differs.
    EXPECT_FALSE(outcome->cacheMismatch);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZrtpPickTest,
                         ::testing::Values(PickCase{"rightCodeVerifies", PickCase::Right, true},
                                           PickCase{"wrongCodeFails", PickCase::Wrong, false},
                                           PickCase{"noMatchFails", PickCase::NoMatch, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ZrtpTest, changedRetainedSecretRaisesTheMismatchFlag) {
    {
        ZrtpCall first(folder, "first", sink, cacheOf("caller"), cacheOf("callee"));
        ASSERT_TRUE(settle(first));
        // Stores a positive verdict on the caller's side, so that verified being false in the next
        // call shows that the mismatch overrides it.
        first.caller.session->checkToken(first.callee.session->outcome()->localToken);
    }
    // The callee's secret for the caller is no longer the one they share.
    std::ifstream in(folder.file("callee.zrtp"));
    std::stringstream content;
    content << in.rdbuf();
    in.close();
    std::string text = content.str();
    const auto peer = text.find("\npeer ");
    ASSERT_NE(peer, std::string::npos) << text;
    // Finds the second field of a peer line. The search text has six characters, so peer + 6 is
    // the start of the first field, and the next space ends it. In "\npeer ab cd" the result is
    // the position of c.
    const auto secretAt = text.find(' ', peer + 6) + 1;
    // Switching between 0 and 1 makes sure that the character changes: 0 becomes 1, anything else
    // becomes 0.
    text[secretAt] = text[secretAt] == '0' ? '1' : '0';
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next call reads it.
    std::ofstream(folder.file("callee.zrtp")) << text;

    ZrtpCall next(folder, "next", sink, cacheOf("caller"), cacheOf("callee"));
    // Secrets that differ do not end the handshake: the call is still keyed and audio still
    // arrives.
    ASSERT_TRUE(settle(next));
    // Just the callee's file was changed, yet both ends must notice. The list holds pointers so
    // that the ends are not copied.
    for (const auto *end : {&next.caller, &next.callee}) {
        const auto outcome = end->session->outcome();
        ASSERT_TRUE(outcome);
        EXPECT_TRUE(outcome->cacheMismatch);
        // A user's earlier verdict counts for nothing once the secrets differ.
        EXPECT_FALSE(outcome->verified);
    }
    // Both ends still derive the same string, so the users can compare codes anew.
    EXPECT_EQ(next.caller.session->outcome()->sas, next.callee.session->outcome()->sas);
}

// An RTP packet of a video stream: payload 97, the sequence number given, a recognisable payload.
std::vector<uint8_t> videoPacket(uint16_t sequence, uint32_t ssrc) {
    // A plain 12-byte header: version 2 without padding, extension or CSRC, then the type, the
    // sequence number, timestamp 1 and the SSRC, high bytes first. Sequence 0x0102 would become 01
    // 02.
    std::vector<uint8_t> packet{0x80,
                                97,
                                uint8_t(sequence >> 8),
                                uint8_t(sequence),
                                0,
                                0,
                                0,
                                1,
                                uint8_t(ssrc >> 24),
                                uint8_t(ssrc >> 16),
                                uint8_t(ssrc >> 8),
                                uint8_t(ssrc)};
    // The cast wraps the last value: 0x9d + 99 is 256 and becomes 0. With the header the packet
    // has 112 bytes.
    for (int i = 0; i < 100; ++i)
        packet.push_back(static_cast<uint8_t>(0x9d + i));
    return packet;
}

TEST_F(ZrtpTest, videoBesideTheAudioIsKeyedFromTheSessionOnceItIsSecure) {
    auto call = std::make_unique<ZrtpCall>(folder, "video", sink, cacheOf("caller"), cacheOf("callee"));
    // No second handshake is run for the video: each object draws on its own end's session, and
    // both ends pass the same name.
    media::ZrtpSharedKeys callerVideo(call->caller.session, "video");
    media::ZrtpSharedKeys calleeVideo(call->callee.session, "video");
    // Nothing leaves before the handshake is through. The streams already run it, and on a busy machine it can be
    // through by now: a packet protected here must come after the session's outcome.
    auto early = videoPacket(1, 0x1111);
    // The order of the operands matters. protect() is tried first, and the outcome is looked up
    // only if it succeeded, so a handshake that ends between the two steps does not fail the test.
    EXPECT_TRUE(!callerVideo.protect(early, false) || call->caller.session->outcome());

    ASSERT_TRUE(settle(*call)) << call->caller.reason << " / " << call->callee.reason;
    ASSERT_TRUE(*call->caller.settled && *call->callee.settled);
    struct Way {
        media::ZrtpSharedKeys *from;
        media::ZrtpSharedKeys *to;
        uint32_t ssrc;
    };
    // Tries both directions, each with an SSRC of its own.
    for (const auto &way : {Way{&callerVideo, &calleeVideo, 0x1111}, Way{&calleeVideo, &callerVideo, 0x2222}}) {
        const auto plain = videoPacket(2, way.ssrc);
        // protect() and unprotect() change the packet in place, so the original is kept for
        // comparison.
        auto packet = plain;
        ASSERT_TRUE(way.from->protect(packet, false));
        EXPECT_GT(packet.size(), plain.size());
        // Starts after the header, which SRTP leaves readable, and runs over the length of the
        // plain packet, so the added bytes at the end are not compared.
        EXPECT_FALSE(std::equal(plain.begin() + ZrtpRtpHeader, plain.end(), packet.begin() + ZrtpRtpHeader));
        ASSERT_TRUE(way.to->unprotect(packet, false));
        EXPECT_EQ(packet, plain);
    }
    // The stream's keys are its own: the audio's do not open its packets.
    auto packet = videoPacket(3, 0x1111);
    // A genuine packet that the video keys of the other end would open, so the refusal below comes
    // from the keys.
    ASSERT_TRUE(callerVideo.protect(packet, false));
    EXPECT_FALSE(call->callee.session->unprotect(packet, false));
}

// length is the size in bytes of the public value and of the shared secret alike: 32 for X255, and
// 3072 / 8 = 384 for DH3k.
struct AgreementCase {
    const char *type;
    std::size_t length;
};

void PrintTo(const AgreementCase &c, std::ostream *out) {
    *out << c.type;
}

class ZrtpKeyAgreementTest : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(ZrtpKeyAgreementTest, bothSidesDeriveTheSameSecretAndRefuseDegenerateValues) {
    const auto &c = GetParam();
    auto a = media::zrtp::KeyAgreement::create(c.type);
    auto b = media::zrtp::KeyAgreement::create(c.type);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->publicValue().size(), c.length);
    // Each side combines its own private part with the other's public value, and both must reach
    // the same secret.
    const auto fromA = a->agree(b->publicValue());
    const auto fromB = b->agree(a->publicValue());
    ASSERT_TRUE(fromA && fromB);
    EXPECT_EQ(fromA->size(), c.length);
    EXPECT_EQ(*fromA, *fromB);
    // Values that would make the secret known to anybody: zero, one, and a value of the wrong length.
    media::zrtp::Bytes zero(c.length, 0);
    media::zrtp::Bytes one(c.length, 0);
    one.back() = 1;
    // With a zero public value the result is zero whatever the private part is, so agree() has to
    // return nothing.
    EXPECT_FALSE(a->agree(zero));
    // DH numbers are big-endian, so a last byte of 1 makes the number one, and each power of one
    // is one. X25519 reads its bytes little-endian, where the same array is 2^248 and not a
    // degenerate value.
    if (std::string(c.type) == "DH3k") {
        EXPECT_FALSE(a->agree(one));
    }
    // One byte short, 31 or 383 bytes, with nonzero content, so that the length alone is the
    // ground for refusal.
    EXPECT_FALSE(a->agree(media::zrtp::Bytes(c.length - 1, 7)));
}

// The type doubles as the suffix of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Types, ZrtpKeyAgreementTest,
                         ::testing::Values(AgreementCase{"X255", 32}, AgreementCase{"DH3k", 384}),
                         [](const auto &info) { return std::string(info.param.type); });

} // namespace
} // namespace parlovox::test
