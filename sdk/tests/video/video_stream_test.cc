#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "media/event_sink.hh"
#include "media/rtp_packet.hh"
#include "video/frame_slot.hh"
#include "video/rtcp_feedback.hh"
#include "video/video_definition_table.hh"
#include "video/video_stream.hh"
#include "video/video_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using namespace parlovox::video;

class NoEvents : public media::EventSink {
public:
    void post(Task) override {}
};

// Loses every third RTP packet of a stream; RTCP goes through.
class LossyLink : public media::PacketFilter {
public:
    bool pass(const uint8_t *, size_t, bool rtcp) override { return rtcp || !lossy || ++count % 3 != 0; }
    std::atomic<bool> lossy{true};
    std::atomic<int> count{0};
};

bool waitFor(const std::function<bool()> &condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return condition();
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A link that loses packets: the receiver asks for key frames and still shows whole pictures, the sender steps down
// to a smaller size, and climbs back once the link is clean.
TEST(VideoStreamTest, lossBringsKeyFramesAndASmallerSizeThatComesBack) {
    auto sink = std::make_shared<NoEvents>();
    VideoStream sender(sink), receiver(sink);
    ASSERT_TRUE(sender.bind("127.0.0.1"));
    ASSERT_TRUE(receiver.bind("127.0.0.1"));
    ASSERT_TRUE(sender.setRemote("127.0.0.1", receiver.localRtpPort()));
    ASSERT_TRUE(receiver.setRemote("127.0.0.1", sender.localRtpPort()));
    auto link = std::make_shared<LossyLink>();
    auto display = std::make_shared<FrameSlot>();
    receiver.setDisplay(display);

    VideoStreamParams sending;
    sending.payloadNumber = 97;
    sending.direction = MediaDirection::SendOnly;
    sending.source = std::make_shared<TestPatternSource>();
    sending.definition = 1;
    sending.outgoingFilter = link;
    VideoStreamParams receiving;
    receiving.payloadNumber = 97;
    receiving.direction = MediaDirection::RecvOnly;
    ASSERT_TRUE(sender.start(sending));
    ASSERT_TRUE(receiver.start(receiving));

    // Every picture shown is whole, although a third of the packets never arrive.
    uint64_t serial = 0;
    int shown = 0;
    std::string mismatch;
    EXPECT_TRUE(waitFor(
        [&] {
            if (auto frame = display->takeNewer(serial)) {
                ++shown;
                mismatch += patternMismatch(*frame);
            }
            return shown >= 3;
        },
        15s));
    EXPECT_EQ(mismatch, "");
    EXPECT_TRUE(waitFor([&] { return receiver.stats().stats.getReceiverLossRate() > 10; }, 5s));
    EXPECT_TRUE(waitFor([&] { return sender.stats().sentWidth > 0 && sender.stats().sentWidth < 640; }, 20s))
        << "still sending " << sender.stats().sentWidth << " wide at a loss of "
        << sender.stats().stats.getSenderLossRate() << " %";

    link->lossy = false;
    EXPECT_TRUE(waitFor([&] { return sender.stats().sentWidth == 640; }, 40s))
        << "still sending " << sender.stats().sentWidth << " wide";
    sender.stop();
    receiver.stop();
}

// Loses every seventh RTP packet the first time it is sent (after the first few, so the stream has begun), and
// notes whose packets they are.
class LossOnceLink : public media::PacketFilter {
public:
    bool pass(const uint8_t *data, size_t size, bool rtcp) override {
        const auto packet = rtcp ? std::nullopt : media::parseRtp(data, size);
        if (!packet)
            return true;
        ssrc = packet->ssrc;
        std::lock_guard lock(mutex);
        if (++seen < 10 || packet->sequence % 7 != 0)
            return true;
        return !dropped.insert(packet->sequence).second;
    }
    std::atomic<uint32_t> ssrc{0};
    std::mutex mutex;
    int seen = 0;
    std::set<uint16_t> dropped;
};

// Counts the feedback a receiver sends about the stream of a link.
class FeedbackCount : public media::PacketFilter {
public:
    explicit FeedbackCount(std::shared_ptr<LossOnceLink> link) : mLink(std::move(link)) {}
    bool pass(const uint8_t *data, size_t size, bool rtcp) override {
        if (rtcp) {
            nacks += !nackedSequences(data, size, mLink->ssrc).empty();
            keyFrameRequests += asksForKeyFrame(data, size, mLink->ssrc);
        }
        return true;
    }
    std::atomic<int> nacks{0}, keyFrameRequests{0};

private:
    std::shared_ptr<LossOnceLink> mLink;
};

struct NackCase {
    const char *name;
    bool nack;
};

class VideoNackTest : public ::testing::TestWithParam<NackCase> {};

// A link that loses packets once: with NACK the receiver asks for them, the sender sends them again from its history
// and every picture is shown whole without a key-frame request; without, each loss costs a key frame.
TEST_P(VideoNackTest, lostPacketsAreAskedForAndSentAgain) {
    auto sink = std::make_shared<NoEvents>();
    VideoStream sender(sink), receiver(sink);
    ASSERT_TRUE(sender.bind("127.0.0.1"));
    ASSERT_TRUE(receiver.bind("127.0.0.1"));
    ASSERT_TRUE(sender.setRemote("127.0.0.1", receiver.localRtpPort()));
    ASSERT_TRUE(receiver.setRemote("127.0.0.1", sender.localRtpPort()));
    auto link = std::make_shared<LossOnceLink>();
    auto feedback = std::make_shared<FeedbackCount>(link);
    auto display = std::make_shared<FrameSlot>();
    receiver.setDisplay(display);

    VideoStreamParams sending;
    sending.payloadNumber = 97;
    sending.direction = MediaDirection::SendOnly;
    sending.source = std::make_shared<TestPatternSource>();
    sending.definition = 2;
    sending.outgoingFilter = link;
    sending.nack = GetParam().nack;
    VideoStreamParams receiving;
    receiving.payloadNumber = 97;
    receiving.direction = MediaDirection::RecvOnly;
    receiving.outgoingFilter = feedback;
    receiving.nack = GetParam().nack;
    ASSERT_TRUE(sender.start(sending));
    ASSERT_TRUE(receiver.start(receiving));

    uint64_t serial = 0;
    int shown = 0;
    std::string mismatch;
    ASSERT_TRUE(waitFor(
        [&] {
            if (auto frame = display->takeNewer(serial)) {
                ++shown;
                mismatch += patternMismatch(*frame);
            }
            std::lock_guard lock(link->mutex);
            return link->dropped.size() >= 8;
        },
        15s));
    sender.stop();
    receiver.stop();
    EXPECT_EQ(mismatch, "");
    if (GetParam().nack) {
        EXPECT_GT(feedback->nacks, 0);
        EXPECT_EQ(feedback->keyFrameRequests, 0);
        EXPECT_GT(shown, 10);
    } else {
        EXPECT_EQ(feedback->nacks, 0);
        EXPECT_GT(feedback->keyFrameRequests, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoNackTest,
                         ::testing::Values(NackCase{"withNack", true}, NackCase{"withoutNack", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A camera that gives a few pictures of the test pattern, then none.
class StallingCamera : public VideoSource {
public:
    bool open(int width, int height, int framesPerSecond) override {
        return mPattern.open(width, height, framesPerSecond);
    }
    FramePtr grab() override { return ++mGrabs <= 10 ? mPattern.grab() : nullptr; }

private:
    TestPatternSource mPattern;
    int mGrabs = 0;
};

// Whether a picture is the still card: a lighter middle in a darker frame.
bool isStillPicture(const VideoFrame &frame) {
    const auto near = [](const VideoFrame::Yuv &got, const VideoFrame::Yuv &want) {
        return std::abs(got.y - want.y) < 24 && std::abs(got.u - want.u) < 24 && std::abs(got.v - want.v) < 24;
    };
    return near(frame.at(frame.width() / 2, frame.height() / 2), yuvOf(150, 150, 160)) &&
           near(frame.at(2, 2), yuvOf(70, 70, 80));
}

// A camera that stops giving pictures is replaced by the still picture: the peer sees the card instead of the last
// picture frozen.
TEST(VideoStreamTest, aCameraThatStopsIsReplacedByTheStillPicture) {
    auto sink = std::make_shared<NoEvents>();
    VideoStream sender(sink), receiver(sink);
    ASSERT_TRUE(sender.bind("127.0.0.1"));
    ASSERT_TRUE(receiver.bind("127.0.0.1"));
    ASSERT_TRUE(sender.setRemote("127.0.0.1", receiver.localRtpPort()));
    ASSERT_TRUE(receiver.setRemote("127.0.0.1", sender.localRtpPort()));
    auto display = std::make_shared<FrameSlot>();
    receiver.setDisplay(display);
    VideoStreamParams receiving;
    receiving.payloadNumber = 97;
    receiving.direction = MediaDirection::RecvOnly;
    ASSERT_TRUE(receiver.start(receiving));
    VideoStreamParams sending;
    sending.payloadNumber = 97;
    sending.direction = MediaDirection::SendOnly;
    sending.definition = 2;
    sending.source = std::make_shared<StallingCamera>();
    sending.stillPictureWhenSilent = true;
    ASSERT_TRUE(sender.start(sending));

    uint64_t serial = 0;
    bool sawPattern = false, sawStill = false;
    EXPECT_TRUE(waitFor(
        [&] {
            if (auto frame = display->takeNewer(serial)) {
                sawPattern = sawPattern || patternMismatch(*frame).empty();
                sawStill = sawPattern && isStillPicture(*frame);
            }
            return sawStill;
        },
        8s));
    EXPECT_TRUE(sawPattern);
    sender.stop();
    receiver.stop();
}

// Notes the number, time stamp and source of every RTP packet sent.
class PacketLog : public media::PacketFilter {
public:
    struct Entry {
        uint16_t sequence;
        uint32_t timestamp;
        uint32_t ssrc;
    };
    bool pass(const uint8_t *data, size_t size, bool rtcp) override {
        if (auto packet = rtcp ? std::nullopt : media::parseRtp(data, size)) {
            std::lock_guard lock(mutex);
            entries.push_back({packet->sequence, packet->timestamp, packet->ssrc});
        }
        return true;
    }
    size_t size() const {
        std::lock_guard lock(mutex);
        return entries.size();
    }
    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

// A new source restarts the stream under the same SSRC: its packets go on from the last number and time, so the
// peer takes them for what follows and shows the new pictures.
TEST(VideoStreamTest, aRestartWithANewSourceGoesOnWhereTheLastRunStopped) {
    auto sink = std::make_shared<NoEvents>();
    VideoStream sender(sink), receiver(sink);
    ASSERT_TRUE(sender.bind("127.0.0.1"));
    ASSERT_TRUE(receiver.bind("127.0.0.1"));
    ASSERT_TRUE(sender.setRemote("127.0.0.1", receiver.localRtpPort()));
    ASSERT_TRUE(receiver.setRemote("127.0.0.1", sender.localRtpPort()));
    auto sent = std::make_shared<PacketLog>();
    auto display = std::make_shared<FrameSlot>();
    receiver.setDisplay(display);
    VideoStreamParams receiving;
    receiving.payloadNumber = 97;
    receiving.direction = MediaDirection::RecvOnly;
    ASSERT_TRUE(receiver.start(receiving));

    VideoStreamParams sending;
    sending.payloadNumber = 97;
    sending.direction = MediaDirection::SendOnly;
    sending.definition = 2;
    sending.outgoingFilter = sent;
    std::vector<size_t> restarts;
    for (int run = 0; run < 4; ++run) {
        if (run % 2)
            sending.source = std::make_shared<TestPatternSource>();
        else
            sending.source = std::make_shared<StillPictureSource>();
        restarts.push_back(sent->size());
        ASSERT_TRUE(sender.start(sending));
        const size_t before = sent->size();
        ASSERT_TRUE(waitFor([&] { return sent->size() > before + 3; }, 5s));
    }
    uint64_t serial = 0;
    std::string mismatch = "nothing shown";
    EXPECT_TRUE(waitFor(
        [&] {
            if (auto frame = display->takeNewer(serial))
                mismatch = patternMismatch(*frame);
            return mismatch.empty();
        },
        5s))
        << mismatch;
    sender.stop();
    receiver.stop();

    std::lock_guard lock(sent->mutex);
    const auto &entries = sent->entries;
    for (size_t i = 1; i < entries.size(); ++i) {
        const bool restarted = std::find(restarts.begin(), restarts.end(), i) != restarts.end();
        EXPECT_EQ(entries[i].ssrc, entries[0].ssrc) << "packet " << i;
        EXPECT_EQ(entries[i].sequence, static_cast<uint16_t>(entries[i - 1].sequence + 1))
            << "packet " << i << (restarted ? ", the first after a restart" : "");
        EXPECT_GE(static_cast<int32_t>(entries[i].timestamp - entries[i - 1].timestamp), 0)
            << "packet " << i << (restarted ? ", the first after a restart" : "");
    }
}

} // namespace
} // namespace parlovox::test
