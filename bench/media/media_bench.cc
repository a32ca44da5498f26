// Prints the media stack's figures: CPU of one Opus stream's audio path per 20 ms frame, CPU of two live streams
// talking over loopback, CPU of an Opus call with and without the echo canceller (on 48 and 16 kHz cards), and
// mouth-to-ear delay through the jitter buffer. Argument: seconds per echo-canceller call (default 4; twelve pairs
// of calls of each kind).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <speex/speex_jitter.h>
#include <sys/resource.h>
#include <unistd.h>

#include "media/audio_codec.hh"
#include "media/audio_level.hh"
#include "media/audio_stream.hh"
#include "media/echo_canceller.hh"
#include "media/file_sound_card.hh"
#include "media/loop_sound_card.hh"
#include "media/sound_card.hh"
#include "media/wav_file.hh"
#include "short_run.hh"

using namespace parlovox;
using namespace parlovox::media;
using Clock = std::chrono::steady_clock;

namespace {

double threadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

double processCpuUs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

// Speech-like input: two tones with a slow amplitude swing.
std::vector<int16_t> speechLike(size_t samples, int rate) {
    std::vector<int16_t> out(samples);
    for (size_t i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double envelope = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 3 * t);
        out[i] = static_cast<int16_t>(
            8000 * envelope *
            (std::sin(2 * std::numbers::pi * 220 * t) + 0.5 * std::sin(2 * std::numbers::pi * 1250 * t)));
    }
    return out;
}

// Encode, jitter buffer in and out, decode: the per-frame work of one stream's two directions.
void benchCodecPath(const char *name, int rate, int clock) {
    const int frames = 3000; // one minute
    const auto frame = static_cast<size_t>(rate / 50);
    const auto step = clock / 50;
    auto input = speechLike(frame * frames, rate);
    auto encoder = createAudioEncoder(name);
    auto decoder = createAudioDecoder(name);
    JitterBuffer *jitter = jitter_buffer_init(step);
    std::vector<uint8_t> payload;
    std::vector<int16_t> out;
    char data[2048];
    const double start = threadCpuUs();
    for (int i = 0; i < frames; ++i) {
        payload.clear();
        encoder->encode(input.data() + i * frame, frame, payload);
        JitterBufferPacket in{};
        in.data = reinterpret_cast<char *>(payload.data());
        in.len = static_cast<spx_uint32_t>(payload.size());
        in.timestamp = static_cast<spx_uint32_t>(i * step);
        in.span = static_cast<spx_uint32_t>(step);
        jitter_buffer_put(jitter, &in);
        JitterBufferPacket got{};
        got.data = data;
        got.len = sizeof data;
        spx_int32_t offset = 0;
        out.clear();
        if (jitter_buffer_get(jitter, &got, step, &offset) == JITTER_BUFFER_OK)
            decoder->decode(reinterpret_cast<uint8_t *>(got.data), got.len, out);
        else
            decoder->conceal(frame, out);
        jitter_buffer_tick(jitter);
    }
    const double perFrame = (threadCpuUs() - start) / frames;
    jitter_buffer_destroy(jitter);
    std::printf("%-5s encode+jitter+decode: %7.1f us per 20 ms frame = %5.2f %% of one core per stream\n", name,
                perFrame, perFrame / 20000.0 * 100);
}

class QueueSink final : public EventSink {
public:
    void post(Task task) override {
        std::lock_guard lock(mMutex);
        mTasks.push_back(std::move(task));
    }
    void drain() {
        std::deque<Task> tasks;
        {
            std::lock_guard lock(mMutex);
            tasks.swap(mTasks);
        }
        for (auto &task : tasks)
            task();
    }

private:
    std::mutex mMutex;
    std::deque<Task> mTasks;
};

// Two live Opus streams on null cards for a few seconds: CPU of everything, threads included.
void benchLiveStreams() {
    auto sink = std::make_shared<QueueSink>();
    AudioStream a(sink), b(sink);
    a.bind("127.0.0.1");
    b.bind("127.0.0.1");
    a.setRemote("127.0.0.1", b.localRtpPort());
    b.setRemote("127.0.0.1", a.localRtpPort());
    AudioStreamParams params;
    params.sendPayload = {96, "opus", 48000, 2};
    params.captureCard = std::make_shared<NullSoundCard>();
    params.playbackCard = params.captureCard;
    const double cpuBefore = processCpuUs();
    const auto began = Clock::now();
    a.start(params);
    b.start(params);
    std::this_thread::sleep_for(std::chrono::seconds(benchSize(5, 1)));
    a.stop();
    b.stop();
    const double wallUs = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
    const double cpu = processCpuUs() - cpuBefore;
    std::printf("live Opus stream (capture, resample, encode, RTP/RTCP, jitter, decode, play): %5.2f %% of one core "
                "per stream\n",
                cpu / wallUs / 2 * 100);
}

// The echo canceller alone on one 20 ms frame, with the loudspeaker playing; delayMs: the calibrated delay (0:
// unknown, the longer filter).
void benchEchoCanceller(int rate, int delayMs) {
    const auto frame = static_cast<size_t>(rate / 50);
    const int frames = benchSize(1500, 50);
    std::mt19937 engine(5);
    std::normal_distribution<double> normal(0, 3000);
    std::vector<int16_t> far(frame * frames);
    for (auto &sample : far)
        sample = static_cast<int16_t>(std::clamp(normal(engine), -32000.0, 32000.0));
    std::vector<int16_t> microphone(far.size());
    for (size_t i = frame * 2; i < far.size(); ++i)
        microphone[i] = static_cast<int16_t>(far[i - frame * 2] / 2);
    EchoCanceller canceller(rate, frame, delayMs);
    const auto start = Clock::now();
    const double cpuStart = threadCpuUs();
    for (int i = 0; i < frames; ++i) {
        const auto at = start + std::chrono::milliseconds(20 * i);
        canceller.playback(far.data() + i * frame, frame, rate, at);
        canceller.capture(microphone.data() + i * frame, at);
    }
    const double perFrame = (threadCpuUs() - cpuStart) / frames;
    std::printf("echo canceller at %5d Hz, %s (%3d ms filter), loudspeaker playing: %5.1f us per 20 ms frame = "
                "%4.2f %% of one core\n",
                rate, delayMs > 0 ? "calibrated delay" : "unknown delay   ",
                delayMs > 0 ? EchoCanceller::MeasuredDelayTailMs : EchoCanceller::UnknownDelayTailMs, perFrame,
                perFrame / 20000.0 * 100);
}

// A talker: glottal pulses at a gliding pitch through the formants of a vowel that changes each syllable, with a
// syllabic envelope and a breath of hiss at each syllable's end, about 20 dB under full scale. Pitch and syllable
// length set two talkers apart, so that neither voice can be predicted from the other (two copies of one periodic
// signal would let the canceller take the near talker out with the echo), and the codec codes it as it codes speech.
std::vector<int16_t> voiceLike(size_t samples, int rate, double pitch, double syllableSeconds, unsigned seed) {
    static constexpr double Vowels[5][3] = {
        {730, 1090, 2440}, {270, 2290, 3010}, {530, 1840, 2480}, {570, 840, 2410}, {300, 870, 2240}};
    struct Resonator {
        double a1 = 0, a2 = 0, gain = 0, y1 = 0, y2 = 0;
        void tune(double frequency, double bandwidth, int rate) {
            const double r = std::exp(-std::numbers::pi * bandwidth / rate);
            a1 = 2 * r * std::cos(2 * std::numbers::pi * frequency / rate);
            a2 = -r * r;
            gain = 1 - r;
        }
        double run(double x) {
            const double y = gain * x + a1 * y1 + a2 * y2;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    Resonator formants[3];
    std::mt19937 engine(seed);
    std::normal_distribution<double> normal(0, 1);
    std::vector<double> out(samples);
    const auto syllable = static_cast<size_t>(rate * syllableSeconds);
    double phase = 0, glottis = 0;
    for (size_t i = 0; i < samples; ++i) {
        const double u = double(i % syllable) / double(syllable);
        if (i % syllable == 0) {
            const auto &vowel = Vowels[(i / syllable * 3 + seed) % 5];
            for (int k = 0; k < 3; ++k)
                formants[k].tune(vowel[k], 60 + 40 * k, rate);
        }
        phase += pitch * (1 + 0.2 * std::sin(2 * std::numbers::pi * 0.7 * double(i) / rate) + 0.15 * u) / rate;
        glottis = 0.97 * glottis + (phase >= 1 ? 1.0 : 0.0);
        if (phase >= 1)
            phase -= 1;
        double envelope = std::sin(std::numbers::pi * std::min(1.0, u / 0.8));
        envelope *= envelope;
        const double x = glottis * envelope;
        out[i] = formants[0].run(x) + 0.5 * formants[1].run(x) + 0.25 * formants[2].run(x) +
                 (u > 0.8 ? 0.002 * normal(engine) : 0.0);
    }
    double power = 0;
    for (const double v : out)
        power += v * v;
    const double scale = 3300 / std::sqrt(power / double(samples) + 1e-20);
    std::vector<int16_t> pcm(samples);
    for (size_t i = 0; i < samples; ++i)
        pcm[i] = static_cast<int16_t>(std::clamp(out[i] * scale, -32000.0, 32000.0));
    return pcm;
}

// One of two talkers that talks for 1.5 s of every 3 s (the first from 0, the second from 1.5 s), or all the time.
std::string writeVoice(const std::filesystem::path &folder, const char *name, int rate, bool second, bool always) {
    const size_t cycle = static_cast<size_t>(rate) * 3;
    auto voice = second ? voiceLike(cycle, rate, 210, 0.19, 2) : voiceLike(cycle, rate, 120, 0.23, 1);
    if (!always)
        for (size_t i = 0; i < cycle; ++i)
            if ((i < cycle / 2) == second)
                voice[i] = 0;
    const auto path = (folder / name).string();
    writeWavFile(path, rate, 1, voice);
    return path;
}

// An Opus call over loopback between two rooms whose microphones hear their loudspeakers 40 ms later at half the
// level, each side with its own voice, on cards running at cardRate: CPU of everything, threads included, per side.
double callCpuPercent(bool cancel, bool talkAtOnce, int cardRate, int seconds) {
    const auto folder = std::filesystem::temp_directory_path() / ("parlovox-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto sink = std::make_shared<QueueSink>();
    AudioStream a(sink), b(sink);
    a.bind("127.0.0.1");
    b.bind("127.0.0.1");
    a.setRemote("127.0.0.1", b.localRtpPort());
    b.setRemote("127.0.0.1", a.localRtpPort());
    AudioStreamParams params;
    params.sendPayload = {96, "opus", 48000, 2};
    params.echoCancellation = cancel;
    auto roomA = std::make_shared<LoopSoundCard>("a", cardRate, 40, 0.5,
                                                 writeVoice(folder, "a.wav", cardRate, false, talkAtOnce));
    auto roomB = std::make_shared<LoopSoundCard>("b", cardRate, 40, 0.5,
                                                 writeVoice(folder, "b.wav", cardRate, true, talkAtOnce));
    const double cpuBefore = processCpuUs();
    const auto began = Clock::now();
    params.captureCard = params.playbackCard = roomA;
    a.start(params);
    params.captureCard = params.playbackCard = roomB;
    b.start(params);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    a.stop();
    b.stop();
    const double wallUs = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
    const double cpu = processCpuUs() - cpuBefore;
    sink->drain();
    std::filesystem::remove_all(folder);
    return cpu / wallUs / 2 * 100;
}

std::string spread(std::vector<double> values, const char *format) {
    std::sort(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof text, format, values.front(), values[values.size() / 2], values.back());
    return text;
}

// Pairs of calls, one without and one with the canceller, the first of each pair in turn without and with it, so
// that a busy machine and whatever a process learns in its first calls weigh on both alike. Each pair's difference is
// one figure: calls on an idle machine vary by a tenth between runs, as much as the canceller costs, while the two of
// a pair vary together. On 48 kHz cards the canceller also hands Opus its 16 kHz output instead of the cards' full
// band, which Opus codes in another mode; on 16 kHz cards Opus codes the same band either way, so the difference is
// the canceller's own work.
void benchEchoCancellerCall(int seconds, int pairs) {
    for (const int cardRate : {48000, 16000})
        for (const bool talkAtOnce : {false, true}) {
            std::vector<double> off, on, extra;
            for (int pair = 0; pair < pairs; ++pair) {
                const bool offFirst = pair % 2 == 0;
                const double first = callCpuPercent(!offFirst, talkAtOnce, cardRate, seconds);
                const double second = callCpuPercent(offFirst, talkAtOnce, cardRate, seconds);
                off.push_back(offFirst ? first : second);
                on.push_back(offFirst ? second : first);
                extra.push_back((on.back() - off.back()) / off.back() * 100);
            }
            std::printf("Opus call on %d Hz cards, %s, %d pairs of %d s calls (min / median / max), %% of one core "
                        "per side:\n  without the echo canceller %s, with it %s; the canceller adds %s, median of "
                        "the pairs (target: at most +10 %%)\n",
                        cardRate,
                        talkAtOnce ? "load: both sides talk all the time, so each loudspeaker always plays"
                                   : "load: each side talks half of the time, in turn, as in a conversation",
                        pairs, seconds, spread(off, "%.2f / %.2f / %.2f").c_str(),
                        spread(on, "%.2f / %.2f / %.2f").c_str(), spread(extra, "%+.1f / %+.1f / %+.1f %%").c_str());
        }
}

// A microphone that clicks (a 20 ms burst) every half second, noting when each click was captured.
class ClickCard final : public SoundCard {
public:
    std::string driverName() const override { return "Bench"; }
    std::string deviceName() const override { return "click"; }
    int capabilities() const override { return 3; }

    std::unique_ptr<CaptureStream> openCapture(int rate) override {
        struct Capture final : CaptureStream {
            Capture(ClickCard &card, int rate) : card(card), rate(rate), pacer(rate) {}
            int sampleRate() const override { return rate; }
            bool read(int16_t *samples, size_t frames) override {
                pacer.pace(frames);
                for (size_t i = 0; i < frames; ++i, ++position) {
                    const size_t inPeriod = position % static_cast<size_t>(rate / 2);
                    samples[i] = inPeriod < static_cast<size_t>(rate / 50)
                                     ? static_cast<int16_t>(
                                           12000 * std::sin(2 * std::numbers::pi * 1000 * double(inPeriod) / rate))
                                     : 0;
                    if (inPeriod == 0)
                        card.clickCaptured(Clock::now());
                }
                return true;
            }
            ClickCard &card;
            int rate;
            RealTimePacer pacer;
            size_t position = 0;
        };
        return std::make_unique<Capture>(*this, rate);
    }

    // The speaker side: notes when a click reaches it after silence.
    std::unique_ptr<PlaybackStream> openPlayback(int rate) override {
        struct Playback final : PlaybackStream {
            Playback(ClickCard &card, int rate) : card(card), rate(rate), pacer(rate) {}
            int sampleRate() const override { return rate; }
            bool write(const int16_t *samples, size_t frames) override {
                pacer.pace(frames);
                const bool loud = levelDb(samples, frames) > -30.0f;
                if (loud && !wasLoud)
                    card.clickHeard(Clock::now());
                wasLoud = loud;
                return true;
            }
            ClickCard &card;
            int rate;
            RealTimePacer pacer;
            bool wasLoud = false;
        };
        return std::make_unique<Playback>(*this, rate);
    }

    void clickCaptured(Clock::time_point t) {
        std::lock_guard lock(mMutex);
        mCaptured.push_back(t);
    }
    void clickHeard(Clock::time_point t) {
        std::lock_guard lock(mMutex);
        mHeard.push_back(t);
    }
    std::vector<double> delaysMs() {
        std::lock_guard lock(mMutex);
        std::vector<double> delays;
        // Match each heard click with the latest one captured before it.
        for (const auto heard : mHeard) {
            auto it = std::upper_bound(mCaptured.begin(), mCaptured.end(), heard);
            if (it != mCaptured.begin())
                delays.push_back(std::chrono::duration<double, std::milli>(heard - *std::prev(it)).count());
        }
        return delays;
    }

private:
    std::mutex mMutex;
    std::vector<Clock::time_point> mCaptured;
    std::vector<Clock::time_point> mHeard;
};

void benchMouthToEar(const char *name, RtpPayload payload) {
    auto sink = std::make_shared<QueueSink>();
    auto clicks = std::make_shared<ClickCard>();
    AudioStream a(sink), b(sink);
    a.bind("127.0.0.1");
    b.bind("127.0.0.1");
    a.setRemote("127.0.0.1", b.localRtpPort());
    b.setRemote("127.0.0.1", a.localRtpPort());
    AudioStreamParams params;
    params.sendPayload = payload;
    params.direction = MediaDirection::SendOnly;
    params.captureCard = clicks;
    a.start(params);
    params.direction = MediaDirection::RecvOnly;
    params.captureCard = nullptr;
    params.playbackCard = clicks;
    b.start(params);
    std::this_thread::sleep_for(std::chrono::seconds(benchSize(6, 2)));
    a.stop();
    b.stop();
    auto delays = clicks->delaysMs();
    if (delays.size() > 2)
        delays.erase(delays.begin()); // the first click meets an empty jitter buffer
    if (delays.empty()) {
        std::printf("%-5s mouth-to-ear: no click heard\n", name);
        return;
    }
    const double mean = std::accumulate(delays.begin(), delays.end(), 0.0) / double(delays.size());
    const auto [lo, hi] = std::minmax_element(delays.begin(), delays.end());
    std::printf("%-5s mouth-to-ear over loopback (20 ms frames, jitter buffer, no card buffers): mean %.1f ms, "
                "min %.1f, max %.1f over %zu clicks\n",
                name, mean, *lo, *hi, delays.size());
}

} // namespace

int main(int argc, char **argv) {
    const int callSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    benchCodecPath("opus", 48000, 48000);
    benchCodecPath("PCMU", 8000, 8000);
    benchLiveStreams();
    for (const int rate : {16000, 8000})
        for (const int delayMs : {0, 40})
            benchEchoCanceller(rate, delayMs);
    benchEchoCancellerCall(callSeconds, benchSize(12, 1));
    benchMouthToEar("opus", {96, "opus", 48000, 2});
    benchMouthToEar("PCMU", {0, "PCMU", 8000, 1});
    return 0;
}
