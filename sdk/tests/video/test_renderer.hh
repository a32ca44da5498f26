#pragma once

#include <nuvaflux2/nuvaflux2.h>

#include <parlovox/core.hh>

#include "video/video_frame.hh"

namespace parlovox::test {

// A renderer plug-in as the engine meets it, without a window: it keeps the newest picture it was handed.
class TestRenderer {
public:
    explicit TestRenderer(nf_frame_slot *slot) : mSlot(slot) {}
    ~TestRenderer() { nf_frame_slot_release(mSlot); }
    TestRenderer(const TestRenderer &) = delete;
    TestRenderer &operator=(const TestRenderer &) = delete;

    // The next picture newer than the last one taken; null when none came since.
    std::shared_ptr<video::VideoFrame> takeNewer() {
        std::shared_ptr<video::VideoFrame> frame;
        nf_frame_slot_take(
            mSlot, &mSerial,
            [](void *out, const nf_picture *picture) {
                *static_cast<std::shared_ptr<video::VideoFrame> *>(out) = video::VideoFrame::copyOf(*picture);
            },
            &frame);
        return frame;
    }

    static void registerWith(const std::shared_ptr<Core> &core) {
        static const nf_renderer_desc desc = {"NFQOGL",
                                              [](nf_frame_slot *slot) -> void * { return new TestRenderer(slot); }};
        nf_factory_register_renderer(parlovox_core_get_nf_factory(core->getCHandle()), &desc);
    }

private:
    nf_frame_slot *mSlot;
    unsigned long long mSerial = 0;
};

} // namespace parlovox::test
