#include "media/sound_card.hh"

#include <thread>

namespace parlovox::media {

void RealTimePacer::pace(size_t frames) {
    const auto due = mStart + std::chrono::microseconds(mFrames * 1000000ull / static_cast<unsigned>(mRate));
    const auto now = std::chrono::steady_clock::now();
    if (due > now) {
        std::this_thread::sleep_until(due);
    } else if (now - due > std::chrono::milliseconds(200)) {
        // After a long stall, start again from now instead of rushing to catch up.
        mStart = now;
        mFrames = 0;
    }
    mFrames += frames;
}

} // namespace parlovox::media
