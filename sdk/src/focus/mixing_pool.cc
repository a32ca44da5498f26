/*
 * Spreads mixers over a fixed set of threads and calls mixOnce on each about every 20 ms. A
 * worker's mutex guards its mixer list and is held for a whole round of mixing, which is what lets
 * remove promise that the mixer is no longer in use. The map from mixer to worker has no lock and
 * relies on add and remove being called from one thread.
 */
#include "focus/mixing_pool.hh"

#include <algorithm>
#include <ctime>

namespace parlovox::focus {

namespace {

constexpr long FrameNanoseconds = 20'000'000;

// One carry is enough, as the sum stays below two seconds: 990,000,000 + 20,000,000 becomes
// 10,000,000 in the next second.
void advance(timespec &next) {
    next.tv_nsec += FrameNanoseconds;
    if (next.tv_nsec >= 1'000'000'000) {
        next.tv_nsec -= 1'000'000'000;
        ++next.tv_sec;
    }
}

bool before(const timespec &a, const timespec &b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

} // namespace

MixingPool::MixingPool(std::size_t threads) {
    // At least one worker is made even for 0 threads, so add can count on finding one.
    for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
        auto worker = std::make_unique<Worker>();
        Worker &each = *worker;
        mWorkers.push_back(std::move(worker));
        // The thread keeps a reference to its Worker, which stays valid while the vector grows
        // because the vector holds pointers.
        each.thread = std::thread([this, &each] { run(each); });
    }
}

MixingPool::~MixingPool() {
    mRunning = false;
    for (auto &worker : mWorkers)
        worker->thread.join();
}

void MixingPool::add(AudioMixer &mixer) {
    if (mPlaces.contains(&mixer))
        return;
    Worker *least = nullptr;
    std::size_t fewest = 0;
    for (auto &worker : mWorkers) {
        std::lock_guard lock(worker->mutex);
        // The strict comparison gives a tie to the earlier worker.
        if (!least || worker->mixers.size() < fewest) {
            least = worker.get();
            fewest = worker->mixers.size();
        }
    }
    std::lock_guard lock(least->mutex);
    least->mixers.push_back(&mixer);
    mPlaces[&mixer] = least;
}

void MixingPool::remove(AudioMixer &mixer) {
    const auto found = mPlaces.find(&mixer);
    if (found == mPlaces.end())
        return;
    // The worker mixes under its lock: once we hold it, it is not inside this mixer.
    std::lock_guard lock(found->second->mutex);
    std::erase(found->second->mixers, &mixer);
    mPlaces.erase(found);
}

void MixingPool::run(Worker &worker) {
    timespec next{};
    ::clock_gettime(CLOCK_MONOTONIC, &next);
    while (mRunning) {
        {
            // Released before the sleep, so add and remove can get in between two rounds.
            std::lock_guard lock(worker.mutex);
            for (auto *mixer : worker.mixers)
                mixer->mixOnce();
        }
        // The deadline is absolute and moves by a fixed step, so the time spent mixing does not
        // add up as drift.
        advance(next);
        // A thread that fell behind starts again from now rather than mixing in a burst.
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        if (before(next, now))
            next = now;
        ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
}

} // namespace parlovox::focus
