#include <gtest/gtest.h>

#include <parlovox/call_log.hh>
#include <parlovox/call_params.hh>
#include <parlovox/call_stats.hh>
#include <parlovox/payload_type.hh>
#include <parlovox/video.hh>

#include <regex>

extern "C" {
#include <libavformat/avformat.h>
}

#include "media/media_file.hh"
#include "support/log_capture.hh"
#include "video/test_renderer.hh"
#include "video/video_pair.hh"
#include "video/video_test_support.hh"
#include "video/vp8_codec.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

struct EncryptionCase {
    const char *name;
    MediaEncryption encryption;
    // The profile of the video lines, and how the video stream is keyed.
    const char *videoProfile;
    const char *videoKeys;
};

class VideoCallTest : public ::testing::TestWithParam<EncryptionCase> {};

TEST_P(VideoCallTest, patternCrossesBothWaysAndCameraOffStopsOnlyOurs) {
    auto logs = std::make_shared<LogCapture>();
    LoggingService::get()->setLogLevel(LogLevel::Debug);
    LoggingService::get()->addListener(logs);
    const std::string settings =
        "[sip]\nlog_messages=1\nmedia_encryption=" + std::to_string(static_cast<int>(GetParam().encryption)) + "\n";
    VideoPair pair(settings);
    ASSERT_TRUE(pair.connect(videoParams(pair.alice.core), videoParams(pair.bob.core)));
    std::unique_ptr<TestRenderer> aliceSees(VideoPair::bind(pair.outgoing));
    std::unique_ptr<TestRenderer> bobSees(VideoPair::bind(pair.incoming));
    ASSERT_TRUE(aliceSees && bobSees);

    EXPECT_EQ(pair.waitForPattern(*aliceSees), "");
    EXPECT_EQ(pair.waitForPattern(*bobSees), "");
    EXPECT_TRUE(pair.drive([&] { return pair.frames->decoded >= 1; }));
    for (const auto &call : {pair.outgoing, pair.incoming}) {
        const auto current = call->getCurrentParams();
        EXPECT_TRUE(current->videoEnabled());
        EXPECT_EQ(current->getVideoDirection(), MediaDirection::SendRecv);
        ASSERT_TRUE(current->getUsedVideoPayloadType());
        EXPECT_EQ(current->getUsedVideoPayloadType()->getMimeType(), "VP8");
        EXPECT_EQ(current->getMediaEncryption(), GetParam().encryption);
    }
    // The statistics tell sizes and rates once a second has gone by.
    ASSERT_TRUE(pair.drive([&] {
        const auto current = pair.outgoing->getCurrentParams();
        return current->getReceivedVideoDefinition() && current->getSentVideoDefinition() &&
               current->getReceivedFramerate() > 5 && pair.outgoing->getVideoStats();
    }));
    EXPECT_EQ(pair.outgoing->getCurrentParams()->getReceivedVideoDefinition()->getName(), "qvga");
    EXPECT_EQ(pair.outgoing->getCurrentParams()->getSentVideoDefinition()->getName(), "qvga");
    EXPECT_EQ(pair.outgoing->getVideoStats()->getType(), StreamType::Video);
    EXPECT_GT(pair.outgoing->getVideoStats()->getDownloadBandwidth(), 0);
    EXPECT_EQ(pair.outgoing->getStats(StreamType::Video), pair.outgoing->getVideoStats());

    // Alice turns her camera off: bob's pictures stop, hers keep coming.
    auto cameraOff = pair.alice.core->createCallParams(pair.outgoing);
    cameraOff->enableCamera(false);
    ASSERT_EQ(pair.outgoing->update(cameraOff), 0);
    ASSERT_TRUE(pair.running());
    EXPECT_EQ(pair.outgoing->getCurrentParams()->getVideoDirection(), MediaDirection::RecvOnly);
    EXPECT_EQ(pair.incoming->getCurrentParams()->getVideoDirection(), MediaDirection::SendOnly);
    // Pictures already on their way are let through, then none may come.
    int aliceNew = 0, bobNew = 0;
    ASSERT_TRUE(pair.drive([&] { return aliceSees->takeNewer() && ++aliceNew >= 5; }));
    bobSees->takeNewer();
    aliceNew = 0;
    ASSERT_TRUE(pair.drive([&] {
        bobNew += bobSees->takeNewer() ? 1 : 0;
        return aliceSees->takeNewer() && ++aliceNew >= 15;
    }));
    EXPECT_EQ(bobNew, 0);

    // The program's item goes while pictures still come: drawing stops, nothing breaks, a stale pointer is ignored
    // and told as a display error; unbinding is no error.
    void *stale = aliceSees.get();
    aliceSees.reset();
    EXPECT_TRUE(pair.frames->displayErrors.empty());
    pair.outgoing->setNativeVideoWindowId(stale);
    EXPECT_EQ(pair.frames->displayErrors.size(), 1u);
    pair.outgoing->setNativeVideoWindowId(nullptr);
    EXPECT_EQ(pair.frames->displayErrors.size(), 1u);
    const auto before = pair.outgoing->getVideoStats()->values().packetsReceived;
    EXPECT_TRUE(pair.drive([&] { return pair.outgoing->getVideoStats()->values().packetsReceived > before; }));
    ASSERT_EQ(pair.outgoing->terminate(), 0);
    EXPECT_TRUE(pair.drive(
        [&] { return pair.outgoing->getState() == State::Released && pair.incoming->getState() == State::Released; }));
    EXPECT_TRUE(pair.outgoing->getCallLog()->isVideoEnabled());
    EXPECT_TRUE(pair.incoming->getCallLog()->isVideoEnabled());
    LoggingService::get()->removeListener(logs);
    LoggingService::get()->setLogLevel(LogLevel::Message);

    // Video goes encrypted exactly when the audio does: with SDES keys or a DTLS handshake of its own, or, beside
    // ZRTP, on a plain line with keys from the audio's ZRTP session. Its keys stay out of the log like the audio's.
    std::string written;
    for (const auto &line : logs->lines())
        written += line.message + "\n";
    EXPECT_TRUE(std::regex_search(
        written, std::regex("m=video [1-9][0-9]* " + std::string(GetParam().videoProfile) + " 97[\\r\\n]")));
    EXPECT_EQ(std::regex_search(written, std::regex("m=video [1-9][0-9]* UDP/TLS/RTP/SAVP 97(\\s+[ac]=[^\\r\\n]*)*"
                                                    "\\s+a=fingerprint:sha-256 [^\\r\\n]+\\s+a=setup:")),
              GetParam().encryption == MediaEncryption::DTLS);
    EXPECT_NE(written.find("video stream started, " + std::string(GetParam().videoKeys)), std::string::npos);
    EXPECT_FALSE(std::regex_search(written, std::regex("inline:(?!<hidden>)")));
    EXPECT_EQ(written.find("video encryption failed"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoCallTest,
    ::testing::Values(EncryptionCase{"plain", MediaEncryption::None, "RTP/AVP", "plain RTP"},
                      EncryptionCase{"srtp", MediaEncryption::SRTP, "RTP/SAVP", "SRTP with SDES keys"},
                      EncryptionCase{"dtls", MediaEncryption::DTLS, "UDP/TLS/RTP/SAVP", "DTLS-SRTP"},
                      EncryptionCase{"zrtp", MediaEncryption::ZRTP, "RTP/AVP", "SRTP with keys of the ZRTP session"}),
    [](const auto &info) { return std::string(info.param.name); });

// An engine told to turn its test pattern sends the bars in their turned order, and only that engine does: two
// engines on one machine send pictures told apart.
TEST(VideoPatternTest, eachEngineSendsItsOwnTurnOfTheBars) {
    VideoPair pair({}, "test_pattern_shift=3\n");
    ASSERT_TRUE(pair.connect(videoParams(pair.alice.core), videoParams(pair.bob.core)));
    std::unique_ptr<TestRenderer> aliceSees(VideoPair::bind(pair.outgoing));
    std::unique_ptr<TestRenderer> bobSees(VideoPair::bind(pair.incoming));
    EXPECT_EQ(pair.waitForPattern(*aliceSees, 3), "");
    EXPECT_EQ(pair.waitForPattern(*bobSees, 0), "");
    std::shared_ptr<video::VideoFrame> frame;
    ASSERT_TRUE(pair.drive([&] { return (frame = aliceSees->takeNewer()) != nullptr; }));
    for (int other = 0; other < 8; ++other) {
        if (other != 3) {
            EXPECT_NE(patternMismatch(*frame, 24, other), "") << other;
        }
    }
    ASSERT_EQ(pair.outgoing->terminate(), 0);
    EXPECT_TRUE(pair.drive([&] { return pair.incoming->getState() == State::Released; }));
}

TEST(VideoReinviteTest, reinviteAddsVideoToAnAudioCall) {
    VideoPair pair;
    ASSERT_TRUE(pair.connect(pair.alice.core->createCallParams(nullptr), nullptr));
    EXPECT_FALSE(pair.outgoing->getCurrentParams()->videoEnabled());
    EXPECT_FALSE(pair.incoming->getCurrentParams()->videoEnabled());

    ASSERT_EQ(pair.outgoing->update(videoParams(pair.alice.core)), 0);
    ASSERT_TRUE(pair.drive([&] { return pair.incoming->getCurrentParams()->videoEnabled(); }));
    ASSERT_TRUE(pair.running());
    // Bob takes the video offer by himself, receiving only, as video/automatically_accept_direction says.
    EXPECT_EQ(pair.incoming->getCurrentParams()->getVideoDirection(), MediaDirection::RecvOnly);
    EXPECT_EQ(pair.outgoing->getCurrentParams()->getVideoDirection(), MediaDirection::SendOnly);
    ASSERT_TRUE(pair.incoming->getRemoteParams());
    EXPECT_TRUE(pair.incoming->getRemoteParams()->videoEnabled());
    // Alice reads bob's answer the same way.
    ASSERT_TRUE(pair.outgoing->getRemoteParams());
    EXPECT_TRUE(pair.outgoing->getRemoteParams()->videoEnabled());
    EXPECT_EQ(pair.outgoing->getRemoteParams()->getVideoDirection(), MediaDirection::RecvOnly);
    std::unique_ptr<TestRenderer> bobSees(VideoPair::bind(pair.incoming));
    EXPECT_EQ(pair.waitForPattern(*bobSees), "");
    ASSERT_EQ(pair.outgoing->terminate(), 0);
    EXPECT_TRUE(pair.drive([&] { return pair.incoming->getState() == State::Released; }));
}

TEST(VideoReinviteTest, refusedVideoLeavesTheAudioCall) {
    VideoPair pair({}, "[video]\nautomatically_accept=0\n");
    ASSERT_TRUE(pair.connect(videoParams(pair.alice.core), nullptr));
    for (const auto &call : {pair.outgoing, pair.incoming}) {
        EXPECT_FALSE(call->getCurrentParams()->videoEnabled());
        EXPECT_FALSE(call->getCurrentParams()->getUsedVideoPayloadType());
        EXPECT_TRUE(call->getCurrentParams()->getUsedAudioPayloadType());
    }
    ASSERT_EQ(pair.outgoing->terminate(), 0);
    EXPECT_TRUE(pair.drive([&] { return pair.incoming->getState() == State::Released; }));
    EXPECT_FALSE(pair.outgoing->getCallLog()->isVideoEnabled());
}

// The VP8 frames of the first video track of a Matroska file, in order, with their key-frame flags; nothing when
// the file has no such track.
std::vector<std::pair<std::vector<uint8_t>, bool>> videoTrackOf(const std::string &path) {
    std::vector<std::pair<std::vector<uint8_t>, bool>> frames;
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return frames;
    int track = -1;
    if (avformat_find_stream_info(format, nullptr) >= 0)
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (format->streams[i]->codecpar->codec_id == AV_CODEC_ID_VP8)
                track = static_cast<int>(i);
    AVPacket *packet = av_packet_alloc();
    while (track >= 0 && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == track)
            frames.emplace_back(std::vector<uint8_t>(packet->data, packet->data + packet->size),
                                (packet->flags & AV_PKT_FLAG_KEY) != 0);
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return frames;
}

// The call recording of a video call holds the peer's pictures beside the sound: a Matroska file with a VP8 track
// that starts on a key frame and decodes to the peer's test pattern.
TEST(VideoRecordingTest, callRecordingCarriesThePeersVideo) {
    VideoPair pair;
    const std::string path = pair.alice.folder.file("call.mkv");
    auto params = videoParams(pair.alice.core);
    params->setRecordFile(path);
    ASSERT_TRUE(pair.connect(params, videoParams(pair.bob.core)));
    std::unique_ptr<TestRenderer> aliceSees(VideoPair::bind(pair.outgoing));
    ASSERT_EQ(pair.waitForPattern(*aliceSees), "");

    pair.outgoing->startRecording();
    ASSERT_TRUE(pair.outgoing->getCurrentParams()->isRecording());
    int shown = 0;
    ASSERT_TRUE(pair.drive([&] { return aliceSees->takeNewer() && ++shown >= 30; }));
    pair.outgoing->stopRecording();
    ASSERT_EQ(pair.outgoing->terminate(), 0);
    EXPECT_TRUE(pair.drive([&] { return pair.incoming->getState() == State::Released; }));

    media::AudioFileReader audio;
    ASSERT_TRUE(audio.open(path, 48000));
    EXPECT_TRUE(audio.hasVideo());
    EXPECT_GT(audio.durationMs(), 500);
    const auto frames = videoTrackOf(path);
    ASSERT_GT(frames.size(), 10u);
    EXPECT_TRUE(frames.front().second);
    auto decoder = video::Vp8Decoder::create();
    ASSERT_TRUE(decoder);
    std::string mismatch = "nothing decoded";
    for (const auto &[data, key] : frames) {
        std::vector<video::FramePtr> pictures;
        ASSERT_TRUE(decoder->decode(data.data(), data.size(), pictures));
        if (!pictures.empty())
            mismatch = patternMismatch(*pictures.back());
    }
    EXPECT_EQ(mismatch, "");
}

} // namespace
} // namespace parlovox::test
