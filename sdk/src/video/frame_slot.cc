/*
 * Keeps one picture under a mutex; a stored picture replaces the last and raises the serial, so a
 * slow reader skips pictures instead of queueing them.
 */
#include "video/frame_slot.hh"

namespace parlovox::video {

void FrameSlot::put(FramePtr frame) {
    if (mDetached)
        return;
    std::lock_guard lock(mMutex);
    mFrame = std::move(frame);
    ++mSerial;
}

FramePtr FrameSlot::takeNewer(uint64_t &serial) const {
    std::lock_guard lock(mMutex);
    if (!mFrame || mSerial == serial)
        return nullptr;
    serial = mSerial;
    return mFrame;
}

FramePtr FrameSlot::latest() const {
    std::lock_guard lock(mMutex);
    return mFrame;
}

} // namespace parlovox::video
