#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "video/video_frame.hh"

namespace parlovox::video {

// The newest picture of a stream, kept for whoever draws it (a renderer on another thread). Thread-safe.
class FrameSlot {
public:
    void put(FramePtr frame);
    // The newest picture when it is newer than serial (then updated); null otherwise.
    FramePtr takeNewer(uint64_t &serial) const;
    FramePtr latest() const;
    // The renderer went: nothing is drawn any more, whatever still holds the slot.
    void detach() { mDetached = true; }
    bool detached() const { return mDetached; }

private:
    mutable std::mutex mMutex;
    FramePtr mFrame;
    uint64_t mSerial = 0;
    std::atomic<bool> mDetached{false};
};

} // namespace parlovox::video
