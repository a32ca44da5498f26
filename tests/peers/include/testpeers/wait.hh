#pragma once

#include <chrono>
#include <functional>

namespace testpeers {

// Evaluates condition until it holds or timeout passes; returns its last value. The interval is only the
// polling step: callers wait for a condition, never for a fixed time.
bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = std::chrono::milliseconds(10));

} // namespace testpeers
