#pragma once

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <numbers>
#include <vector>

#include "media/event_sink.hh"

namespace parlovox::test {

// Plays the core's part: keeps what media threads post and runs it on the test's thread.
class TestEventSink final : public media::EventSink {
public:
    void post(Task task) override {
        std::lock_guard lock(mMutex);
        mTasks.push_back(std::move(task));
        mPosted.notify_all();
    }

    // Runs posted tasks until done() holds or the time is up; says whether done() held.
    bool runUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            std::unique_lock lock(mMutex);
            if (!mPosted.wait_until(lock, deadline, [&] { return !mTasks.empty(); }))
                return done();
            auto tasks = std::move(mTasks);
            mTasks.clear();
            lock.unlock();
            for (auto &task : tasks)
                task();
        }
        return true;
    }

    void drain() {
        std::unique_lock lock(mMutex);
        auto tasks = std::move(mTasks);
        mTasks.clear();
        lock.unlock();
        for (auto &task : tasks)
            task();
    }

private:
    std::mutex mMutex;
    std::condition_variable mPosted;
    std::deque<Task> mTasks;
};

inline std::vector<int16_t> makeTone(double frequency, int sampleRate, double seconds, double amplitude = 0.5) {
    std::vector<int16_t> samples(static_cast<size_t>(sampleRate * seconds));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(amplitude * 32767 *
                                          std::sin(2 * std::numbers::pi * frequency * double(i) / sampleRate));
    return samples;
}

// Power at one frequency (Goertzel), normalised so a full tone of amplitude a gives about a^2 / 2 per sample.
inline double goertzelPower(const int16_t *samples, size_t count, double frequency, int sampleRate) {
    if (count == 0)
        return 0;
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / sampleRate);
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < count; ++i) {
        const double s0 = samples[i] / 32768.0 + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2 * power / (double(count) * double(count));
}

inline double meanPower(const int16_t *samples, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += (samples[i] / 32768.0) * (samples[i] / 32768.0);
    return count ? sum / double(count) : 0;
}

// Share of the signal's power that sits at the frequency: near 1 for a clean tone, near 0 for silence or noise.
inline double toneShare(const std::vector<int16_t> &samples, double frequency, int sampleRate, size_t skip = 0) {
    if (samples.size() <= skip)
        return 0;
    const double total = meanPower(samples.data() + skip, samples.size() - skip);
    if (total < 1e-6)
        return 0;
    return goertzelPower(samples.data() + skip, samples.size() - skip, frequency, sampleRate) / total;
}

} // namespace parlovox::test
