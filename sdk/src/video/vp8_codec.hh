#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "video/video_frame.hh"

struct vpx_codec_ctx;

namespace parlovox::video {

// Encodes pictures of one size to VP8 frames for a call: real-time speed, no look-ahead, a key frame only at the
// start and when asked (the peer asks by RTCP after a loss), and error resilience so a lost frame spoils little.
class Vp8Encoder {
public:
    // Null when libvpx refuses the settings. bitRate in bit/s.
    static std::unique_ptr<Vp8Encoder> create(int width, int height, int framesPerSecond, int bitRate);
    ~Vp8Encoder();
    Vp8Encoder(const Vp8Encoder &) = delete;
    Vp8Encoder &operator=(const Vp8Encoder &) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // Takes effect from the next frame; false when libvpx refuses it.
    bool setBitRate(int bitRate);
    int bitRate() const { return mBitRate; }

    struct Encoded {
        std::vector<uint8_t> data;
        bool keyFrame = false;
    };
    // The frame's size must be the encoder's. Nothing when the encoder dropped the frame to keep its rate.
    bool encode(const VideoFrame &frame, bool forceKeyFrame, std::vector<Encoded> &out);

private:
    Vp8Encoder() = default;

    std::unique_ptr<vpx_codec_ctx> mContext;
    int mWidth = 0;
    int mHeight = 0;
    int mBitRate = 0;
    int64_t mPts = 0;
};

class Vp8Decoder {
public:
    static std::unique_ptr<Vp8Decoder> create();
    ~Vp8Decoder();
    Vp8Decoder(const Vp8Decoder &) = delete;
    Vp8Decoder &operator=(const Vp8Decoder &) = delete;

    // The pictures of one VP8 frame; false for a frame libvpx cannot decode.
    bool decode(const uint8_t *data, size_t size, std::vector<FramePtr> &out);

private:
    Vp8Decoder() = default;

    std::unique_ptr<vpx_codec_ctx> mContext;
};

// A VP8 frame starts with the inverse key-frame bit (RFC 6386, 9.1).
inline bool isVp8KeyFrame(const uint8_t *data, size_t size) {
    return size >= 3 && (data[0] & 0x01) == 0;
}

} // namespace parlovox::video
