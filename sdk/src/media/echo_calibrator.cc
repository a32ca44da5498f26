/*
 * Plays a known noise burst on one card while recording from the other, then searches the
 * recording for it by normalised correlation. A speaker thread writes the burst and notes when it
 * plays; the calibrator's thread records, stops the speaker and does the search. Both express time
 * as 16 kHz sample positions counted from one common epoch, which makes the cards comparable
 * whatever their own rates. The speaker has to be joined before measure() returns, since it works
 * on that method's local variables.
 */
#include "media/echo_calibrator.hh"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "logging/log.hh"
#include "media/log_domain.hh"
#include "media/resampler.hh"

namespace parlovox::media {

namespace {

using Clock = std::chrono::steady_clock;

// The measurement runs at this rate whatever the cards'.
constexpr int Rate = 16000;
// Silence first, so both cards run steadily when the burst comes.
constexpr int LeadMs = 200;
// 4000 samples at the measurement rate.
constexpr int BurstMs = 250;
// Heard this well (normalised correlation) the burst is an echo; noise or another sound matches far less.
constexpr double EchoCorrelation = 0.3;
// How far ahead of the burst's reported time the search begins: 320 samples.
constexpr int EarlyMs = 20;

// The lag counts from the offset the search was given. A correlation of 0 means nothing was found,
// so windows that correlate negatively are never chosen.
struct Match {
    long long lag = 0;
    double correlation = 0;
};

// Where the burst is best found in heard, from offset on, for lags 0 to maxLag.
Match findBurst(const std::vector<float> &heard, long long offset, const std::vector<float> &burst, long long maxLag) {
    // Dividing by both energies makes the score independent of loudness, so a faint echo scores as
    // well as a loud one. The window's energy is carried from lag to lag, not summed afresh. The
    // offset may be negative: from -320, the first window counts only samples 0 to 3679, and
    // scoring starts at lag 320, when the window lies wholly inside the recording.
    double burstEnergy = 0;
    for (const float b : burst)
        burstEnergy += double(b) * b;
    Match best;
    const auto length = static_cast<long long>(burst.size());
    const auto size = static_cast<long long>(heard.size());
    double windowEnergy = 0;
    for (long long i = 0; i < length && offset + i < size; ++i)
        if (offset + i >= 0)
            windowEnergy += double(heard[static_cast<size_t>(offset + i)]) * heard[static_cast<size_t>(offset + i)];
    for (long long lag = 0; lag <= maxLag && offset + lag + length <= size; ++lag) {
        const long long start = offset + lag;
        if (start >= 0) {
            float dot = 0;
            const float *h = heard.data() + start;
            for (long long i = 0; i < length; ++i)
                dot += burst[static_cast<size_t>(i)] * h[i];
            if (windowEnergy > 0 && burstEnergy > 0) {
                const double correlation = dot / std::sqrt(burstEnergy * windowEnergy);
                if (correlation > best.correlation)
                    best = {lag, correlation};
            }
        }
        // Slide the window by one sample.
        const long long out = start;
        const long long in = start + length;
        if (out >= 0)
            windowEnergy -= double(heard[static_cast<size_t>(out)]) * heard[static_cast<size_t>(out)];
        if (in >= 0 && in < size)
            windowEnergy += double(heard[static_cast<size_t>(in)]) * heard[static_cast<size_t>(in)];
        // Repeated subtraction can leave a tiny negative rest, which must not reach the square
        // root.
        windowEnergy = std::max(windowEnergy, 0.0);
    }
    return best;
}

} // namespace

EchoCalibrator::EchoCalibrator(std::shared_ptr<SoundCard> capture, std::shared_ptr<SoundCard> playback, Done done,
                               int maxDelayMs)
    : mCapture(std::move(capture)), mPlayback(std::move(playback)), mDone(std::move(done)), mMaxDelayMs(maxDelayMs) {
    // Started in the body, when the members measure() reads are set.
    mThread = std::thread([this] { mDone(measure()); });
}

// The thread cannot join itself, so the object must not be destroyed from within Done.
EchoCalibrator::~EchoCalibrator() {
    if (mThread.joinable())
        mThread.join();
}

// A default Result, returned when a card cannot be opened or stops, carries the status Failed.
EchoCalibrator::Result EchoCalibrator::measure() {
    auto capture = mCapture ? mCapture->openCapture(Rate) : nullptr;
    auto playback = mPlayback ? mPlayback->openPlayback(Rate) : nullptr;
    if (!capture || !playback) {
        log(LogLevel::Warning, LogDomain, "Echo calibration: cannot open the sound cards");
        return {};
    }
    const Clock::time_point epoch = Clock::now();
    auto positionOf = [epoch](Clock::time_point t) {
        return std::llround(std::chrono::duration<double>(t - epoch).count() * Rate);
    };

    // The fixed seed gives the same burst on every run. Summing four independent values doubles
    // their deviation and halving restores it to 4000, so the clamp lies eight deviations out and
    // hardly ever cuts.
    std::mt19937 engine(20260);
    std::normal_distribution<double> normal(0, 4000);
    // Noise kept under about 4 kHz, so that a delay between two samples still matches well.
    std::vector<int16_t> burst(static_cast<size_t>(Rate * BurstMs / 1000));
    double previous[3] = {0, 0, 0};
    for (auto &sample : burst) {
        const double white = normal(engine);
        sample =
            static_cast<int16_t>(std::clamp((white + previous[0] + previous[1] + previous[2]) / 2, -32000.0, 32000.0));
        previous[2] = previous[1];
        previous[1] = previous[0];
        previous[0] = white;
    }

    // The loudspeaker: silence, the burst, then silence until told to stop. Notes when the burst's first sample plays.
    std::atomic<bool> listening{true};
    // Also guards burstPosition, a plain variable: the speaker writes it before setting this flag,
    // and the recording side reads it only after seeing the flag set.
    std::atomic<bool> burstPlayed{false};
    long long burstPosition = 0;
    std::thread speaker([&] {
        const int rate = playback->sampleRate();
        const auto frame = static_cast<size_t>(rate / 50);
        // The vector starts out as the lead silence and the resampled burst follows it, so the
        // burst's first sample is at burstAt: 9600 for a 48 kHz card.
        std::vector<int16_t> signal(static_cast<size_t>(rate) * LeadMs / 1000);
        Resampler(Rate, rate).process(burst.data(), burst.size(), signal);
        std::vector<int16_t> block(frame);
        const size_t burstAt = static_cast<size_t>(rate) * LeadMs / 1000;
        for (size_t at = 0; listening; at += frame) {
            std::fill(block.begin(), block.end(), int16_t(0));
            if (at < signal.size())
                std::copy_n(signal.begin() + static_cast<long>(at), std::min(frame, signal.size() - at), block.begin());
            // If this fails before the burst, burstPlayed stays false and the measurement ends as
            // failed.
            if (!playback->write(block.data(), frame))
                break;
            if (at <= burstAt && burstAt < at + frame && !burstPlayed) {
                const auto t = playback->writeTime().value_or(Clock::now());
                // The card's time is that of the block's first sample, so the burst's place within
                // the block is added, converted to 16 kHz. At 11025 Hz blocks have 220 samples and
                // burstAt is 2205: it falls 5 samples into the block at 2200, which adds 7.
                burstPosition =
                    positionOf(t) + static_cast<long long>((burstAt - at) * Rate / static_cast<size_t>(rate));
                burstPlayed = true;
            }
        }
    });

    // The microphone, placed by the card's times, until the longest delay after the burst has been heard.
    const int rate = capture->sampleRate();
    const auto frame = static_cast<size_t>(rate / 50);
    Resampler toRate(rate, Rate);
    std::vector<int16_t> block(frame);
    std::vector<int16_t> converted;
    std::vector<float> heard;
    long long firstPosition = 0;
    bool captured = false;
    bool failed = false;
    // Ends the recording even if the burst never plays: 2450 ms after the epoch with the default
    // longest delay.
    const auto deadline = epoch + std::chrono::milliseconds(LeadMs + BurstMs + mMaxDelayMs + 1000);
    const long long burstLength = static_cast<long long>(burst.size());
    const long long maxLag = static_cast<long long>(Rate) * mMaxDelayMs / 1000;
    while (Clock::now() < deadline) {
        if (!capture->read(block.data(), frame)) {
            failed = true;
            break;
        }
        // Without a card time, the block is taken to have just ended, so its first sample is one
        // block length (20 ms) old.
        const auto t = capture->readTime().value_or(
            Clock::now() - std::chrono::microseconds(frame * 1000000 / static_cast<size_t>(rate)));
        converted.clear();
        toRate.process(block.data(), frame, converted);
        const long long position = positionOf(t);
        if (!captured) {
            firstPosition = position;
            captured = true;
        }
        // The first block's position is index 0 of the recording. A later block whose reported
        // time lies before it has no place there and is dropped.
        const long long index = position - firstPosition;
        if (index < 0)
            continue;
        // Blocks go where their times put them, not end to end: a gap stays silent, and an overlap
        // keeps the newer samples.
        const auto end = static_cast<size_t>(index) + converted.size();
        if (heard.size() < end)
            heard.resize(end, 0.0f);
        std::copy(converted.begin(), converted.end(), heard.begin() + index);
        if (burstPlayed && position >= burstPosition + burstLength + maxLag)
            break;
    }
    // The speaker loops until this is cleared, so joining it first would never return.
    listening = false;
    speaker.join();
    if (failed || !burstPlayed) {
        log(LogLevel::Warning, LogDomain, "Echo calibration: the sound cards stopped");
        return {};
    }
    const std::vector<float> reference(burst.begin(), burst.end());
    // Looked for from a little before the burst: the cards' times are not exact to the sample.
    const long long early = Rate * EarlyMs / 1000;
    // Starting early can make the offset negative, which findBurst() allows. The range grows by
    // the same amount, so the longest delay is still reached.
    const Match match = findBurst(heard, burstPosition - firstPosition - early, reference, maxLag + early);
    if (match.correlation < EchoCorrelation) {
        log(LogLevel::Message, LogDomain, "Echo calibration: no echo heard");
        return {EcCalibratorStatus::DoneNoEcho, 0};
    }
    // Takes the early start off again: a lag of 1920 less 320 is 1600 samples, or 100 ms. A match
    // ahead of the burst's reported time counts as no delay.
    const int delayMs = static_cast<int>(std::lround(double(std::max(match.lag - early, 0LL)) * 1000 / Rate));
    log(LogLevel::Message, LogDomain, "Echo calibration: echo after " + std::to_string(delayMs) + " ms");
    return {EcCalibratorStatus::Done, delayMs};
}

} // namespace parlovox::media
