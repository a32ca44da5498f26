#pragma once

#include <string>
#include <vector>

#include "video/video_source.hh"

struct SwsContext;

namespace parlovox::video {

// A V4L2 capture device read through memory-mapped buffers, in YUYV or I420 as the device offers.
class V4l2Camera final : public VideoSource {
public:
    explicit V4l2Camera(std::string path) : mPath(std::move(path)) {}
    ~V4l2Camera() override;

    bool open(int width, int height, int framesPerSecond) override;
    // Waits at most one frame time for a new picture; the last one when none came.
    FramePtr grab() override;
    bool ended() const override { return mGone; }

    struct Info {
        std::string card;
        std::string bus;
    };
    // What a device node is, when it is a video capture device.
    static bool probe(const std::string &path, Info &info);

private:
    void close();

    std::string mPath;
    int mFd = -1;
    std::vector<std::pair<void *, size_t>> mBuffers;
    unsigned mFormat = 0;
    int mWidth = 0, mHeight = 0, mBytesPerLine = 0;
    int mWaitMs = 40;
    SwsContext *mScaler = nullptr;
    FramePtr mLast;
    bool mGone = false;
};

} // namespace parlovox::video
