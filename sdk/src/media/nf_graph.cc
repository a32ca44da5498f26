/*
 * Runs graphs of linked filters on a thread of their own, one tick every 10 ms. Attaching a filter
 * brings in everything linked to it, sorted sources first; each tick preprocesses the newcomers
 * and then processes all in that order, with samples passing through the queues on the input pins.
 * One mutex covers the roots, the order and the whole tick, so attach and detach wait for a tick
 * to finish. The ticker does not own filters, which must be detached before they are destroyed.
 */
#include "media/nf_graph.hh"

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>

namespace parlovox::media::nf {

// Walks the links in both directions, so any member of a graph leads to all of it. The check
// against found ends the walk in a loop. f must not be null.
std::vector<nf_filter *> component(nf_filter *f) {
    std::vector<nf_filter *> found{f};
    std::deque<nf_filter *> pending{f};
    auto visit = [&](nf_filter *peer) {
        if (peer && std::find(found.begin(), found.end(), peer) == found.end()) {
            found.push_back(peer);
            pending.push_back(peer);
        }
    };
    while (!pending.empty()) {
        nf_filter *current = pending.front();
        pending.pop_front();
        for (const auto &pin : current->inputs)
            visit(pin.peer);
        for (const auto &pin : current->outputs)
            visit(pin.peer);
    }
    return found;
}

} // namespace parlovox::media::nf

nf_filter::nf_filter(nf_factory *factory, int inputCount, int outputCount)
    : inputs(static_cast<size_t>(inputCount)), outputs(static_cast<size_t>(outputCount)),
      queues(static_cast<size_t>(inputCount)), mFactory(factory) {}

nf_filter::~nf_filter() = default;

int nf_filter::callMethod(unsigned int, void *) {
    return -1;
}

void nf_filter::addNotifyCallback(nf_filter_notify_func fn, void *userData, bool synchronous) {
    std::lock_guard lock(mCallbacks->mutex);
    mCallbacks->list.push_back({fn, userData, synchronous});
}

void nf_filter::notify(unsigned int event) {
    std::vector<Callback> callbacks;
    {
        std::lock_guard lock(mCallbacks->mutex);
        // Copied so that callbacks run without the lock; one that adds another callback does not
        // deadlock, and the new one first hears the next event.
        callbacks = mCallbacks->list;
    }
    for (const auto &callback : callbacks) {
        if (callback.synchronous) {
            // Runs on the thread that raised the event. From preprocess that is the ticker's, with
            // its mutex held, so the callback must not attach or detach there.
            callback.fn(callback.userData, this, event, nullptr);
            continue;
        }
        if (!mFactory || !mFactory->events)
            continue;
        std::weak_ptr<Callbacks> alive = mCallbacks;
        mFactory->events->post([alive, callback, self = this, event]() {
            // The filter is destroyed on this same thread, so a live holder means a live filter.
            if (alive.lock())
                callback.fn(callback.userData, self, event, nullptr);
        });
    }
}

// Copies the samples, so the caller may reuse its buffer. With no filter linked they are dropped,
// not kept for later.
void nf_filter::push(int pin, const int16_t *samples, size_t count) {
    if (pin < 0 || static_cast<size_t>(pin) >= outputs.size())
        return;
    const Pin &link = outputs[static_cast<size_t>(pin)];
    if (!link.peer || count == 0)
        return;
    auto &queue = link.peer->queues[static_cast<size_t>(link.peerPin)];
    queue.insert(queue.end(), samples, samples + count);
}

// Hands over all that has gathered, however many pushes it came from, and leaves the queue empty.
std::vector<int16_t> nf_filter::take(int pin) {
    std::vector<int16_t> taken;
    if (pin >= 0 && static_cast<size_t>(pin) < queues.size())
        taken.swap(queues[static_cast<size_t>(pin)]);
    return taken;
}

nf_factory::nf_factory(std::shared_ptr<parlovox::media::SoundCardManager> cardManager,
                       std::shared_ptr<parlovox::media::EventSink> eventSink)
    : cards(std::move(cardManager)), events(std::move(eventSink)) {
    manager.factory = this;
}

nf_snd_card *nf_factory::card(const std::string &id) {
    auto found = cards ? cards->find(id) : nullptr;
    if (!found)
        return nullptr;
    std::lock_guard lock(mMutex);
    auto &held = mCards[id];
    // The handle is reused while the id leads to the same card object. A new object replaces it
    // and frees the old handle; filters made from that one keep working, as they hold the card
    // itself.
    if (!held || held->card != found)
        held = std::make_unique<nf_snd_card>(nf_snd_card{found, this});
    return held.get();
}

// run uses the mutex, the condition and the lists at once, so they must be constructed before
// mThread.
nf_ticker::nf_ticker() : mThread([this] { run(); }) {}

nf_ticker::~nf_ticker() {
    std::vector<nf_filter *> left;
    {
        std::lock_guard lock(mMutex);
        mStop = true;
        left = mOrder;
    }
    mWake.notify_all();
    // Joined before the postprocess calls, so that no process call can overlap them.
    mThread.join();
    for (auto *filter : left)
        if (std::exchange(filter->preprocessed, false))
            filter->postprocess();
}

// Attaching two members of one graph makes two roots, and the graph runs until both are detached.
void nf_ticker::attach(nf_filter *f) {
    {
        std::lock_guard lock(mMutex);
        if (std::find(mRoots.begin(), mRoots.end(), f) != mRoots.end())
            return;
        mRoots.push_back(f);
        order();
    }
    mWake.notify_all();
}

void nf_ticker::detach(nf_filter *f) {
    std::vector<nf_filter *> leaving;
    {
        // Taking the lock waits for a tick under way.
        std::lock_guard lock(mMutex);
        auto root = std::find(mRoots.begin(), mRoots.end(), f);
        if (root == mRoots.end())
            return;
        mRoots.erase(root);
        // Follows the links as they stand now, so detach before unlinking: a filter already cut
        // off from f would not be found and would miss its postprocess.
        leaving = parlovox::media::nf::component(f);
        order();
        std::erase_if(leaving, [&](nf_filter *filter) {
            return std::find(mOrder.begin(), mOrder.end(), filter) != mOrder.end();
        });
    }
    // The flag pairs each postprocess with one preprocess; a filter detached before its first tick
    // is skipped.
    for (auto *filter : leaving)
        if (std::exchange(filter->preprocessed, false))
            filter->postprocess();
}

// Sources first: a filter runs once everything feeding it has run in this tick.
void nf_ticker::order() {
    std::vector<nf_filter *> all;
    for (auto *root : mRoots)
        for (auto *filter : parlovox::media::nf::component(root))
            if (std::find(all.begin(), all.end(), filter) == all.end())
                all.push_back(filter);
    std::vector<nf_filter *> sorted;
    std::set<nf_filter *> placed;
    // Each pass places the filters whose sources are all placed. Collected as writer, volume,
    // reader, a chain takes three passes and comes out as reader, volume, writer.
    while (sorted.size() < all.size()) {
        bool progress = false;
        for (auto *filter : all) {
            if (placed.count(filter))
                continue;
            const bool ready =
                std::all_of(filter->inputs.begin(), filter->inputs.end(),
                            [&](const nf_filter::Pin &pin) { return !pin.peer || placed.count(pin.peer); });
            if (ready) {
                sorted.push_back(filter);
                placed.insert(filter);
                progress = true;
            }
        }
        if (!progress) {
            // A loop in the graph: run the rest in any order rather than not at all.
            for (auto *filter : all)
                if (!placed.count(filter))
                    sorted.push_back(filter);
            break;
        }
    }
    mOrder = std::move(sorted);
}

void nf_ticker::run() {
    constexpr auto Tick = std::chrono::milliseconds(10);
    auto next = std::chrono::steady_clock::now();
    std::unique_lock lock(mMutex);
    while (!mStop) {
        if (mOrder.empty()) {
            mWake.wait(lock, [this] { return mStop || !mOrder.empty(); });
            // Restarted here so that idle time does not count as missed ticks.
            next = std::chrono::steady_clock::now();
            continue;
        }
        // The flag is set whether or not a card opens, so a failed preprocess is not repeated each
        // tick.
        for (auto *filter : mOrder)
            if (!std::exchange(filter->preprocessed, true))
                filter->preprocess();
        for (auto *filter : mOrder)
            filter->process();
        // The deadline moves in fixed steps, so work does not add drift: after 3 ms of processing
        // the wait is about 7 ms.
        next += Tick;
        const auto now = std::chrono::steady_clock::now();
        // Cards that block pace the graph themselves; never try to catch up on ticks lost to them.
        if (next < now - 5 * Tick)
            next = now;
        // Waiting releases the mutex, which lets attach and detach in between ticks. Only mStop
        // ends the wait early.
        mWake.wait_until(lock, next, [this] { return mStop; });
    }
}
