#include "media/sound_card.hh"

#include <thread>

namespace parlovox::media {

std::chrono::steady_clock::time_point RealTimePacer::pace(size_t frames) {
    auto due = mStart + std::chrono::microseconds(mFrames * 1000000ull / static_cast<unsigned>(mRate));
    const auto now = std::chrono::steady_clock::now();
    if (due > now) {
        std::this_thread::sleep_until(due);
    } else if (now - due > std::chrono::milliseconds(200)) {
        // After a long stall, start again from now instead of rushing to catch up.
        mStart = now;
        mFrames = 0;
        due = now;
    }
    mFrames += frames;
    return due;
}

} // namespace parlovox::media
