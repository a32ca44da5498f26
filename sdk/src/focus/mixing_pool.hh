#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "focus/audio_mixer.hh"

namespace parlovox::focus {

// Mixes every running conference at the real pace, one frame each 20 ms, on a fixed set of threads: the number of
// conferences does not make threads.
class MixingPool {
public:
    explicit MixingPool(std::size_t threads = 2);
    ~MixingPool();
    MixingPool(const MixingPool &) = delete;
    MixingPool &operator=(const MixingPool &) = delete;

    // The mixer is mixed from now on, on the thread with the fewest; adding it twice changes nothing.
    void add(AudioMixer &mixer);
    // Once it returns the mixer is no longer mixed, and may go.
    void remove(AudioMixer &mixer);
    std::size_t size() const { return mPlaces.size(); }

private:
    struct Worker {
        std::mutex mutex;
        std::vector<AudioMixer *> mixers;
        std::thread thread;
    };
    void run(Worker &worker);

    std::atomic<bool> mRunning{true};
    std::vector<std::unique_ptr<Worker>> mWorkers;
    // The worker of each mixer; add and remove come from one thread.
    std::map<AudioMixer *, Worker *> mPlaces;
};

} // namespace parlovox::focus
