/*
 * Holds a picture as one I420 byte block and does the arithmetic that finds, copies, reads and
 * paints its pixels. The block is sized once in the constructor, and plane(), stride() and
 * offset() derive each plane's place from width and height, so these must stay even for the chroma
 * planes to fit.
 */
#include "video/video_frame.hh"

#include <algorithm>
#include <cstring>

namespace parlovox::video {

VideoFrame::VideoFrame(int width, int height)
    : mWidth(width), mHeight(height), mData(static_cast<size_t>(width) * height * 3 / 2) {}

// For 640x480 the planes start at 0, 307200 and 384000, a chroma plane being a quarter of the
// luma.
size_t VideoFrame::offset(int index) const {
    const size_t luma = static_cast<size_t>(mWidth) * mHeight;
    return index == 0 ? 0 : index == 1 ? luma : luma + luma / 4;
}

nf_picture VideoFrame::picture() const {
    nf_picture picture{};
    picture.width = mWidth;
    picture.height = mHeight;
    for (int i = 0; i < 3; ++i) {
        // The C struct has mutable pointers, hence the cast; the frame itself is const here.
        picture.planes[i] = const_cast<unsigned char *>(plane(i));
        picture.strides[i] = stride(i);
    }
    return picture;
}

std::shared_ptr<VideoFrame> VideoFrame::copyOf(const nf_picture &picture) {
    if (picture.width <= 0 || picture.height <= 0 || picture.width % 2 || picture.height % 2)
        return nullptr;
    auto frame = std::make_shared<VideoFrame>(picture.width, picture.height);
    for (int i = 0; i < 3; ++i) {
        const int rows = i == 0 ? picture.height : picture.height / 2;
        const int bytes = frame->stride(i);
        // Row by row, because the strides of the incoming picture may be padded or negative while
        // the copy is packed.
        for (int row = 0; row < rows; ++row)
            std::memcpy(frame->plane(i) + static_cast<size_t>(row) * bytes,
                        picture.planes[i] + static_cast<ptrdiff_t>(row) * picture.strides[i], bytes);
    }
    return frame;
}

VideoFrame::Yuv VideoFrame::at(int x, int y) const {
    x = std::clamp(x, 0, mWidth - 1);
    y = std::clamp(y, 0, mHeight - 1);
    return {plane(0)[y * stride(0) + x], plane(1)[y / 2 * stride(1) + x / 2], plane(2)[y / 2 * stride(2) + x / 2]};
}

void VideoFrame::fill(int x, int y, int width, int height, Yuv colour) {
    // The far edges are taken before x and y are clamped: x = -4 with width 10 ends at 6, not at
    // 10.
    const int right = std::min(x + width, mWidth), bottom = std::min(y + height, mHeight);
    x = std::max(x, 0);
    y = std::max(y, 0);
    for (int row = y; row < bottom; ++row)
        std::fill(plane(0) + row * stride(0) + x, plane(0) + row * stride(0) + right, colour.y);
    // Chroma bounds round outwards, so luma rows 1 and 2 touch chroma rows 0 and 1.
    for (int row = y / 2; row < (bottom + 1) / 2; ++row) {
        std::fill(plane(1) + row * stride(1) + x / 2, plane(1) + row * stride(1) + (right + 1) / 2, colour.u);
        std::fill(plane(2) + row * stride(2) + x / 2, plane(2) + row * stride(2) + (right + 1) / 2, colour.v);
    }
}

VideoFrame::Yuv yuvOf(uint8_t red, uint8_t green, uint8_t blue) {
    const int r = red, g = green, b = blue;
    const auto clip = [](int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); };
    // Adding 128 before the shift rounds: white gives (56100 + 128) >> 8 = 219, plus 16 is 235.
    return {clip(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16), clip(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128),
            clip(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128)};
}

} // namespace parlovox::video
