/*
 * Checks that DTLS-SRTP keys an audio stream between two ends and that the wire shows nothing
 * readable. Each End has a stream, a file card and one or two handshakes, whose results arrive
 * through callbacks. The fixture puts a wire tap between client and server, so each test can
 * compare what the ends report with the datagrams that really crossed. The cases cover a normal
 * call, RTCP sharing the RTP port, RTCP with its own handshake, and a certificate that doesn't
 * match the announced fingerprint.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "media/audio_stream.hh"
#include "media/dtls_srtp.hh"
#include "media/file_sound_card.hh"
#include "media/g711.hh"
#include "media/media_test_support.hh"
#include "media/wav_file.hh"
#include "media/wire_tap.hh"
#include "sip/agent_certificate.hh"
#include "support/temp_folder.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

constexpr int DtlsCardRate = 48000;
// 8000 samples a second for 0.02 s at one byte each make 160 bytes.
constexpr int PcmuBytesPer20Ms = 160;
// The fixed part of the RTP header, with no CSRC entries and no extension.
constexpr std::size_t RtpHeader = 12;
const media::RtpPayload Pcmu{0, "PCMU", 8000, 1};

// Each call makes a new key and certificate, so two identities have different fingerprints. The
// fingerprint is what the other end is told to expect. EXPECT is used because an ASSERT can't
// stand in a function that returns a value.
media::DtlsIdentity makeIdentity() {
    media::DtlsIdentity identity;
    EXPECT_TRUE(sip::makeSelfSigned(identity.certificatePem, identity.keyPem));
    identity.fingerprint = media::certificateFingerprint(identity.certificatePem);
    return identity;
}

// One end of a DTLS-SRTP stream: its card (a tone in, a file out), its handshake and what the handshake told.
struct End {
    End(TempFolder &folder, const std::string &name, std::shared_ptr<TestEventSink> sink, double toneHz)
        : output(folder.file(name + "-out.wav")), stream(sink) {
        const std::string input = folder.file(name + "-in.wav");
        // Without a tone the file holds half a second of zeros. The card still has input, so a
        // server that wrongly sent media would show up on the wire.
        media::writeWavFile(input, DtlsCardRate, 1,
                            toneHz > 0 ? makeTone(toneHz, DtlsCardRate, 0.5) : std::vector<int16_t>(DtlsCardRate / 2));
        card = std::make_shared<media::FileSoundCard>(name, input, output);
        // The callback keeps a pointer to this End, so it must stay where it was built. Reports
        // are counted so that a test can wait for one made after a given moment.
        stream.setListener({.onStatsUpdated =
                                [this](const CallStats &s) {
                                    packetsReceived = s.values().packetsReceived;
                                    ++reports;
                                },
                            .onDtmfReceived = {}});
    }

    // rtcpMux false with rtcpHandshake: the RTCP port has a handshake of its own.
    void startWith(const media::DtlsIdentity &mine, bool client, const std::string &peerFingerprint,
                   std::shared_ptr<TestEventSink> sink, bool rtcpMux = false, bool rtcpHandshake = false) {
        // Made before the stream starts, because start takes the handshake in its parameters. The
        // outcome stays empty until the callback runs, so a test can tell "not finished" from
        // "failed". One end must be started as client and the other as server.
        exchange =
            media::DtlsSrtp::create(mine, client, peerFingerprint, sink, [this](bool ok, const std::string &why) {
                outcome = ok;
                reason = why;
            });
        ASSERT_TRUE(exchange);
        // The second handshake uses the same identity and the same expected fingerprint, but has
        // its own outcome. Without it rtcpExchange stays null and the stream gets no separate RTCP
        // protection.
        if (rtcpHandshake) {
            rtcpExchange = media::DtlsSrtp::create(mine, client, peerFingerprint, sink,
                                                   [this](bool ok, const std::string &) { rtcpOutcome = ok; });
            ASSERT_TRUE(rtcpExchange);
        }
        media::AudioStreamParams params;
        params.sendPayload = Pcmu;
        params.captureCard = card;
        params.playbackCard = card;
        params.cardRate = DtlsCardRate;
        params.protection = exchange;
        params.rtcpMux = rtcpMux;
        params.rtcpProtection = rtcpExchange;
        ASSERT_TRUE(stream.start(params));
    }

    std::string output;
    std::shared_ptr<media::FileSoundCard> card;
    media::AudioStream stream;
    std::shared_ptr<media::DtlsSrtp> exchange;
    std::shared_ptr<media::DtlsSrtp> rtcpExchange;
    std::optional<bool> outcome;
    std::optional<bool> rtcpOutcome;
    std::string reason;
    unsigned long long packetsReceived = 0;
    int reports = 0;
};

// DTLS records begin with a byte from 20 to 63. RTP and RTCP of version 2 begin with 128 to 191,
// so the first byte is enough to tell them apart on a shared port.
bool isDtls(const WireTap::Datagram &d) {
    return !d.bytes.empty() && d.bytes[0] >= 20 && d.bytes[0] <= 63;
}

// Looks for version 2 and a packet type from 200 to 204. SRTCP leaves the first 8 bytes readable,
// so this works on protected reports too. A PCMU packet has 0 or 128 in the second byte and is not
// mistaken for one.
bool isRtcpDatagram(const WireTap::Datagram &d) {
    return d.bytes.size() >= 8 && (d.bytes[0] & 0xc0) == 0x80 && d.bytes[1] >= 200 && d.bytes[1] <= 204;
}

// A UDP port on loopback that only counts what reaches it.
class Trap {
public:
    // Non-blocking, so that received() can empty the queue and stop at the first failed read
    // instead of waiting for another datagram.
    Trap() : mFd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {
        // The port is left at 0, so the system picks a free one; port() asks the socket which it
        // was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mFd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    }
    ~Trap() { ::close(mFd); }
    // The object owns its descriptor; a copy would close it a second time.
    Trap(const Trap &) = delete;
    Trap &operator=(const Trap &) = delete;
    int port() const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        getsockname(mFd, reinterpret_cast<sockaddr *>(&address), &length);
        return ntohs(address.sin_port);
    }
    // Takes the datagrams out of the socket while counting, so a second call counts only later
    // ones. An empty datagram returns 0 and still counts.
    int received() const {
        int count = 0;
        uint8_t buffer[2048];
        while (recv(mFd, buffer, sizeof buffer, 0) >= 0)
            ++count;
        return count;
    }

private:
    int mFd;
};

// The mask drops the marker bit, so the first packet of a talk spurt matches as well. RTCP types
// 200 to 204 become 72 to 76 under it and stay out. SRTP leaves the header readable, so protected
// packets are recognised too.
bool isRtp(const WireTap::Datagram &d) {
    return d.bytes.size() > RtpHeader && (d.bytes[0] & 0xc0) == 0x80 && (d.bytes[1] & 0x7f) == Pcmu.number;
}

class DtlsSrtpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tap is built from the two local ports, so both streams are bound first. Each end is
        // then pointed at the tap instead of its peer, with the client as side A; fromA therefore
        // means "sent by the client" in the tests.
        ASSERT_TRUE(client.stream.bind("127.0.0.1"));
        ASSERT_TRUE(server.stream.bind("127.0.0.1"));
        tap = std::make_unique<WireTap>(client.stream.localRtpPort(), server.stream.localRtpPort());
        // RTCP goes through the tap too, on the same port.
        ASSERT_TRUE(client.stream.setRemote("127.0.0.1", tap->portForA(), tap->portForA()));
        ASSERT_TRUE(server.stream.setRemote("127.0.0.1", tap->portForB(), tap->portForB()));
    }
    // Also reached when an ASSERT ends a test early. Both streams are stopped before the tap and
    // the other members are destroyed. After a test that stopped them itself, this is a second
    // stop.
    void TearDown() override {
        client.stream.stop();
        server.stream.stop();
    }

    // Folder and sink stand before the two ends because their constructors use them.
    TempFolder folder;
    std::shared_ptr<TestEventSink> sink = std::make_shared<TestEventSink>();
    End client{folder, "client", sink, 1000};
    End server{folder, "server", sink, 0};
    std::unique_ptr<WireTap> tap;
    media::DtlsIdentity clientIdentity = makeIdentity();
    media::DtlsIdentity serverIdentity = makeIdentity();
};

TEST_F(DtlsSrtpTest, handshakeKeysTheStreamAndNothingPlainCrossesTheWire) {
    client.startWith(clientIdentity, true, serverIdentity.fingerprint, sink);
    server.startWith(serverIdentity, false, clientIdentity.fingerprint, sink);
    // Waiting for the server's packets as well as both outcomes shows that the keys work, not
    // merely that the handshake ended.
    ASSERT_TRUE(sink->runUntil([&] { return client.outcome && server.outcome && server.packetsReceived >= 75; }, 8s))
        << client.reason << " / " << server.reason;
    EXPECT_TRUE(*client.outcome) << client.reason;
    EXPECT_TRUE(*server.outcome) << server.reason;
    // Both ends stop before the capture is read and the output file is opened, so neither is still
    // being filled.
    client.stream.stop();
    server.stream.stop();

    const auto wire = tap->captured();
    bool dtlsFromClient = false, dtlsFromServer = false;
    std::vector<int16_t> decodedFromWire;
    int rtpFromClient = 0;
    for (const auto &datagram : wire) {
        (datagram.fromA ? dtlsFromClient : dtlsFromServer) |= isDtls(datagram);
        if (!datagram.fromA || !isRtp(datagram))
            continue;
        ++rtpFromClient;
        // Every packet carries SRTP's 80-bit tag: no plain packet left before the handshake either.
        EXPECT_EQ(datagram.bytes.size(), RtpHeader + PcmuBytesPer20Ms + 10);
        // The size check above doesn't end the test, so the loop also stops at the real end of a
        // shorter packet.
        for (std::size_t i = RtpHeader; i < RtpHeader + PcmuBytesPer20Ms && i < datagram.bytes.size(); ++i)
            decodedFromWire.push_back(media::g711::ulawToLinear(datagram.bytes[i]));
    }
    EXPECT_TRUE(dtlsFromClient);
    EXPECT_TRUE(dtlsFromServer);
    ASSERT_GT(rtpFromClient, 50);
    // Read as plain G.711, the captured payload is noise; the far end still hears the tone.
    EXPECT_LT(toneShare(decodedFromWire, 1000, 8000, 0), 0.05);
    int rate = 0, channels = 0;
    std::vector<int16_t> heard;
    ASSERT_TRUE(media::readWavFile(server.output, rate, channels, heard));
    // More than a second of sound is needed, because the first quarter second is left out of the
    // measurement.
    ASSERT_GT(heard.size(), static_cast<size_t>(DtlsCardRate));
    EXPECT_GT(toneShare(heard, 1000, DtlsCardRate, DtlsCardRate / 4), 0.8);
}

// With a=rtcp-mux agreed, RTCP leaves from and goes to the RTP ports, keyed by the one handshake made there; the
// peer's RTCP port is never used.
TEST_F(DtlsSrtpTest, muxedRtcpTakesTheRtpPathAndItsHandshake) {
    // Both ends are told that this port is the peer's RTCP port. Any report that ignored the
    // agreement to mux would land here and be counted.
    Trap rtcpPorts;
    ASSERT_TRUE(client.stream.setRemote("127.0.0.1", tap->portForA(), rtcpPorts.port()));
    ASSERT_TRUE(server.stream.setRemote("127.0.0.1", tap->portForB(), rtcpPorts.port()));
    client.startWith(clientIdentity, true, serverIdentity.fingerprint, sink, true);
    server.startWith(serverIdentity, false, clientIdentity.fingerprint, sink, true);
    const auto rtcpFrom = [&](bool fromClient) {
        const auto wire = tap->captured();
        return std::count_if(wire.begin(), wire.end(),
                             [&](const auto &d) { return d.fromA == fromClient && isRtcpDatagram(d); });
    };
    // Two reports from each side are awaited, so the tap must have seen RTCP in both directions
    // before the trap is checked for being empty.
    ASSERT_TRUE(sink->runUntil(
        [&] { return client.outcome && server.outcome && rtcpFrom(true) >= 2 && rtcpFrom(false) >= 2; }, 8s))
        << client.reason << " / " << server.reason;
    EXPECT_TRUE(*client.outcome && *server.outcome);
    client.stream.stop();
    server.stream.stop();
    EXPECT_EQ(rtcpPorts.received(), 0);
    for (const auto &datagram : tap->captured())
        if (isRtcpDatagram(datagram)) {
            // Every report carries SRTCP's index and tag.
            EXPECT_GE(datagram.bytes.size(), 8u + 4 + 10);
        }
}

// A peer that does not mux: the RTCP port runs a handshake of its own (RFC 5764 4.1) and its reports go there under
// the keys of that handshake.
TEST_F(DtlsSrtpTest, rtcpPortWithoutMuxHasAHandshakeOfItsOwn) {
    // A second tap between the RTCP ports.
    WireTap rtcpTap(client.stream.localRtpPort() + 1, server.stream.localRtpPort() + 1);
    ASSERT_TRUE(client.stream.setRemote("127.0.0.1", tap->portForA(), rtcpTap.portForA()));
    ASSERT_TRUE(server.stream.setRemote("127.0.0.1", tap->portForB(), rtcpTap.portForB()));
    client.startWith(clientIdentity, true, serverIdentity.fingerprint, sink, false, true);
    server.startWith(serverIdentity, false, clientIdentity.fingerprint, sink, false, true);
    const auto rtcpFrom = [&](bool fromClient) {
        const auto wire = rtcpTap.captured();
        return std::count_if(wire.begin(), wire.end(),
                             [&](const auto &d) { return d.fromA == fromClient && isRtcpDatagram(d); });
    };
    // Four outcomes are needed, two at each end, since the RTP and RTCP handshakes finish
    // independently.
    ASSERT_TRUE(sink->runUntil(
        [&] {
            return client.outcome && server.outcome && client.rtcpOutcome && server.rtcpOutcome &&
                   rtcpFrom(true) >= 2 && rtcpFrom(false) >= 2;
        },
        8s))
        << client.reason << " / " << server.reason;
    EXPECT_TRUE(*client.outcome && *server.outcome);
    EXPECT_TRUE(*client.rtcpOutcome && *server.rtcpOutcome);
    client.stream.stop();
    server.stream.stop();
    // DTLS must be seen from both ends on this tap, which shows that the RTCP ports ran their own
    // handshake and did not borrow the keys of the other.
    bool dtlsOnRtcpFromClient = false, dtlsOnRtcpFromServer = false;
    for (const auto &datagram : rtcpTap.captured())
        (datagram.fromA ? dtlsOnRtcpFromClient : dtlsOnRtcpFromServer) |= isDtls(datagram);
    EXPECT_TRUE(dtlsOnRtcpFromClient && dtlsOnRtcpFromServer);
    // The first tap sits between the RTP ports, where no report may appear without muxing.
    for (const auto &datagram : tap->captured())
        EXPECT_FALSE(isRtcpDatagram(datagram));
}

TEST_F(DtlsSrtpTest, certificateOtherThanAnnouncedFailsAndMediaStaysBlocked) {
    // A valid identity that neither end uses. The client is told the server's true fingerprint, so
    // the mismatch is seen on the server's side only.
    const auto stranger = makeIdentity();
    client.startWith(clientIdentity, true, serverIdentity.fingerprint, sink);
    // The server was told another certificate than the one the client shows.
    server.startWith(serverIdentity, false, stranger.fingerprint, sink);
    ASSERT_TRUE(sink->runUntil([&] { return server.outcome.has_value(); }, 8s));
    EXPECT_FALSE(*server.outcome);
    // The reason must name the fingerprint, so a handshake that failed for another cause does not
    // pass.
    EXPECT_NE(server.reason.find("fingerprint"), std::string::npos) << server.reason;
    // What the client sends meanwhile is never played at the server, and the server sends no media at all.
    ASSERT_TRUE(sink->runUntil(
        [&] {
            const auto wire = tap->captured();
            return std::count_if(wire.begin(), wire.end(), [](const auto &d) { return d.fromA && isRtp(d); }) >= 25;
        },
        5s));
    // Two more statistics reports of the server cover what reached it by then.
    const int seen = server.reports;
    ASSERT_TRUE(sink->runUntil([&] { return server.reports >= seen + 2; }, 5s));
    EXPECT_EQ(server.packetsReceived, 0u);
    const auto wire = tap->captured();
    // The server's card does supply samples, so a count of 0 means that its media was held back,
    // not that it had nothing to send.
    EXPECT_EQ(std::count_if(wire.begin(), wire.end(), [](const auto &d) { return !d.fromA && isRtp(d); }), 0);
}

} // namespace
} // namespace parlovox::test
