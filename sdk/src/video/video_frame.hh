#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nuvaflux2/nuvaflux2.h>

namespace parlovox::video {

// One picture in planar YUV 4:2:0 (I420), its three planes in one block without padding. Sizes are even.
class VideoFrame {
public:
    VideoFrame(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    uint8_t *plane(int index) { return mData.data() + offset(index); }
    const uint8_t *plane(int index) const { return mData.data() + offset(index); }
    int stride(int index) const { return index == 0 ? mWidth : mWidth / 2; }
    // A view for the C media API; valid while the frame lives.
    nf_picture picture() const;
    // A copy of a picture of any strides; null for odd or empty sizes.
    static std::shared_ptr<VideoFrame> copyOf(const nf_picture &picture);

    // The colour of one pixel, for checks and snapshots.
    struct Yuv {
        uint8_t y, u, v;
    };
    Yuv at(int x, int y) const;
    void fill(int x, int y, int width, int height, Yuv colour);

private:
    size_t offset(int index) const;

    int mWidth;
    int mHeight;
    std::vector<uint8_t> mData;
};

using FramePtr = std::shared_ptr<const VideoFrame>;

// BT.601 limited range, the range the codecs carry.
VideoFrame::Yuv yuvOf(uint8_t red, uint8_t green, uint8_t blue);

} // namespace parlovox::video
