/*
 * Polls a condition until it holds or a timeout passes, checking it at least once even when the
 * timeout is zero.
 */
#include <testpeers/wait.hh>

#include <thread>

namespace testpeers {

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (condition()) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return condition();
        }
        // The sleep never runs past the deadline: with an interval of 20 ms and 5 ms left it asks
        // for 5 ms.
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(interval, deadline - now));
    }
}

} // namespace testpeers
