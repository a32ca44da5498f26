#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "media/event_sink.hh"
#include "media/rtp_packet.hh"
#include "video/frame_slot.hh"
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

} // namespace
} // namespace parlovox::test
