#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace parlovox::core {

// Listeners of one object, held strongly. A listener removed while others are being told is skipped from then
// on, and one added meanwhile waits for the next event.
template <typename L> class ListenerList {
public:
    void add(std::shared_ptr<L> listener) {
        if (listener && !contains(listener.get()))
            mListeners.push_back(std::move(listener));
    }

    void remove(const std::shared_ptr<L> &listener) {
        std::erase_if(mListeners, [&](const auto &held) { return held == listener; });
    }

    template <typename F> void notify(F &&call) {
        const auto snapshot = mListeners;
        for (const auto &listener : snapshot)
            if (contains(listener.get()))
                call(*listener);
    }

    bool empty() const { return mListeners.empty(); }

private:
    bool contains(const L *listener) const {
        return std::any_of(mListeners.begin(), mListeners.end(),
                           [&](const auto &held) { return held.get() == listener; });
    }

    std::vector<std::shared_ptr<L>> mListeners;
};

} // namespace parlovox::core
