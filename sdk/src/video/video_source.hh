#pragma once

#include <memory>
#include <string>

#include "video/video_frame.hh"

namespace parlovox::video {

// Where outgoing pictures come from: a camera, a made-up picture or a screen. The stream that sends asks for the
// newest picture at its own pace, from its own thread.
class VideoSource {
public:
    virtual ~VideoSource() = default;
    // The size and rate wished for; a source may give another size, the stream scales. False when it cannot start.
    virtual bool open(int width, int height, int framesPerSecond) = 0;
    // The newest picture; null when there is none yet or the source failed.
    virtual FramePtr grab() = 0;
    // The source is gone for good (a shared window was closed): nothing more will come.
    virtual bool ended() const { return false; }
};

// Colour bars over the top three quarters and a block that runs along the bottom quarter, so that a picture
// that moves goes through the codec and a receiver can check the colours. Engines side by side (the members of a
// conference on one machine) can turn the bars by a number of places, so that each one's picture is told apart.
class TestPatternSource final : public VideoSource {
public:
    explicit TestPatternSource(int barShift = 0) : mBarShift(((barShift % 8) + 8) % 8) {}
    bool open(int width, int height, int framesPerSecond) override;
    FramePtr grab() override;

    // The bars, left to right, as RGB.
    static constexpr unsigned char Bars[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                                 {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};

private:
    int mBarShift;
    std::shared_ptr<VideoFrame> mBackground;
    int mTick = 0;
};

// One picture that never changes: a grey card with a darker frame, for machines without a camera.
class StillPictureSource final : public VideoSource {
public:
    bool open(int width, int height, int framesPerSecond) override;
    FramePtr grab() override { return mPicture; }

private:
    FramePtr mPicture;
};

} // namespace parlovox::video
