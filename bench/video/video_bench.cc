// Prints the video figures: CPU of one VP8 call with both directions at the default size (two streams talking over
// loopback in this process), and the glass-to-glass delay of the test pattern: from the moment a picture is grabbed
// to the moment its decoded copy reaches the display slot. Argument: seconds per run (default 10).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "media/event_sink.hh"
#include "video/frame_slot.hh"
#include "video/video_definition_table.hh"
#include "video/video_source.hh"
#include "video/video_stream.hh"
#include "video/vp8_codec.hh"

using namespace parlovox;
using namespace parlovox::video;
using Clock = std::chrono::steady_clock;

namespace {

// Drops each task unrun, so whatever the streams post here has no effect and its work is missing
// from the CPU figures.
class DroppingSink : public media::EventSink {
public:
    void post(Task) override {}
};

// RUSAGE_SELF adds up user and system time over all threads of the process, so a difference of two
// calls includes threads the streams run, and can exceed the wall time when several cores are
// busy.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Cell is half the side of a drawn square. The 16 bits take 16 * 32 = 512 pixels of width and 32
// of height, so a picture must be at least that large to carry the whole number.
constexpr int Bits = 16;
constexpr int Cell = 16;

// The test pattern with its picture number written as black and white cells along the top, and the time each
// number was grabbed.
class StampedPattern final : public VideoSource {
public:
    bool open(int width, int height, int framesPerSecond) override {
        return mPattern.open(width, height, framesPerSecond);
    }
    FramePtr grab() override {
        auto base = mPattern.grab();
        if (!base)
            return nullptr;
        // The stamp goes on a copy; the picture the pattern handed out stays as it was.
        auto frame = std::make_shared<VideoFrame>(*base);
        // The number wraps after 65536 pictures, about 43 minutes at 25 per second; from then on
        // new times replace the old ones in the map.
        const int number = mNext++ & 0xffff;
        for (int bit = 0; bit < Bits; ++bit)
            frame->fill(bit * Cell * 2, 0, Cell * 2, Cell * 2,
                        (number >> bit) & 1 ? yuvOf(255, 255, 255) : yuvOf(0, 0, 0));
        // The main loop searches the map while the stream goes on grabbing, hence the lock. The
        // time is taken after the stamp is drawn, so drawing isn't part of the delay, and is
        // stored before the picture can leave.
        std::lock_guard lock(mutex);
        grabbed[number] = Clock::now();
        return frame;
    }
    static int read(const VideoFrame &frame) {
        int number = 0;
        // Samples the middle of each square, far from edges that lossy coding blurs: bit 3 is read
        // at x = 3 * 32 + 16 = 112, y = 16. White at bits 0 and 2 gives 1 + 4 = 5.
        for (int bit = 0; bit < Bits; ++bit)
            if (frame.at(bit * Cell * 2 + Cell, Cell).y > 128)
                number |= 1 << bit;
        return number;
    }

    std::mutex mutex;
    std::map<int, Clock::time_point> grabbed;

private:
    TestPatternSource mPattern;
    int mNext = 0;
};

// Two streams joined over loopback. Both bind before either setRemote, because each needs the port
// the other got. The sink is declared first since members are built in that order and both streams
// take it.
struct Call {
    Call() : a(sink), b(sink) {
        a.bind("127.0.0.1");
        b.bind("127.0.0.1");
        a.setRemote("127.0.0.1", b.localRtpPort());
        b.setRemote("127.0.0.1", a.localRtpPort());
    }
    std::shared_ptr<DroppingSink> sink = std::make_shared<DroppingSink>();
    VideoStream a;
    VideoStream b;
};

VideoStreamParams params(std::shared_ptr<VideoSource> source) {
    VideoStreamParams result;
    result.payloadNumber = 97;
    result.source = std::move(source);
    result.definition = 1; // vga, the default
    return result;
}

} // namespace

int main(int argc, char **argv) {
    // atoi gives 0 for text that is no number, and max lifts it to 1, so "abc", "0" and "-5" all
    // run for one second.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::printf("VP8 at %s (%dx%d), 25 frames per second, %d s per run\n", definitions()[1].name.c_str(),
                definitions()[1].width, definitions()[1].height, seconds);

    {
        // The codec alone, on this thread: what one picture costs to encode and to decode.
        TestPatternSource source;
        source.open(definitions()[1].width, definitions()[1].height, 25);
        auto encoder =
            Vp8Encoder::create(definitions()[1].width, definitions()[1].height, 25, definitions()[1].bitRate);
        auto decoder = Vp8Decoder::create();
        std::vector<Vp8Encoder::Encoded> encoded;
        std::vector<FramePtr> decoded;
        double encodeSeconds = 0, decodeSeconds = 0;
        constexpr int Frames = 250;
        for (int i = 0; i < Frames; ++i) {
            const auto picture = source.grab();
            encoded.clear();
            // The clock is read after the grab, so drawing the pattern isn't charged to the
            // encoder.
            const double before = processCpuSeconds();
            encoder->encode(*picture, i == 0, encoded);
            const double middle = processCpuSeconds();
            for (const auto &frame : encoded)
                decoder->decode(frame.data.data(), frame.data.size(), decoded);
            encodeSeconds += middle - before;
            decodeSeconds += processCpuSeconds() - middle;
        }
        std::printf("VP8 encode %.2f ms, decode %.2f ms of CPU per picture\n", 1000 * encodeSeconds / Frames,
                    1000 * decodeSeconds / Frames);
    }

    {
        Call call;
        call.a.start(params(std::make_shared<TestPatternSource>()));
        call.b.start(params(std::make_shared<TestPatternSource>()));
        // The first second, with the start-up work of both streams, stays out of the measurement.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double cpuBefore = processCpuSeconds();
        const auto wallBefore = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double cpu = processCpuSeconds() - cpuBefore;
        // The share is taken over the measured time, as sleep_for may last longer than asked.
        const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
        const auto stats = call.a.stats();
        std::printf("CPU of one video call, both directions (both ends): %.1f %% of one core\n", 100 * cpu / wall);
        // Half of the line above: 3 s of CPU in 10 s gives 30 % for both ends and 15 % per end.
        std::printf("  per end: %.1f %%; sent %.1f frames/s at %.0f kbit/s\n", 50 * cpu / wall,
                    stats.sentFramesPerSecond, stats.stats.getUploadBandwidth());
        call.a.stop();
        call.b.stop();
    }

    {
        Call call;
        auto source = std::make_shared<StampedPattern>();
        auto display = std::make_shared<FrameSlot>();
        call.b.setDisplay(display);
        call.a.start(params(source));
        VideoStreamParams receiving = params(nullptr);
        receiving.direction = MediaDirection::RecvOnly;
        call.b.start(receiving);
        std::vector<double> delays;
        // Carried from round to round, so that takeNewer can tell a new picture from one already
        // taken.
        uint64_t serial = 0;
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) {
            if (auto frame = display->takeNewer(serial)) {
                // Taken before the stamp is read and the lock awaited, so neither adds to the
                // delay. The 1 ms sleep between polls does, by about a millisecond at most.
                const auto shown = Clock::now();
                const int number = StampedPattern::read(*frame);
                std::lock_guard lock(source->mutex);
                // A number with no entry, as a misread square can give, adds no sample.
                if (auto found = source->grabbed.find(number); found != source->grabbed.end())
                    delays.push_back(std::chrono::duration<double, std::milli>(shown - found->second).count());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        call.a.stop();
        call.b.stop();
        // Leaves before the indexing below, which needs at least one sample.
        if (delays.empty()) {
            std::printf("glass-to-glass: no picture came through\n");
            return 1;
        }
        std::sort(delays.begin(), delays.end());
        // Percentiles are picked by index without interpolation: with 250 samples the median is
        // element 125 and the 95th percentile element 237.
        std::printf("glass-to-glass delay over loopback (grab to display slot), %zu pictures: median %.1f ms, "
                    "95th percentile %.1f ms, max %.1f ms\n",
                    delays.size(), delays[delays.size() / 2], delays[delays.size() * 95 / 100], delays.back());
    }
    return 0;
}
