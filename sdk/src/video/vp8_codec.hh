#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "video/video_codec.hh"
#include "video/video_frame.hh"

struct vpx_codec_ctx;

namespace parlovox::video {

// Encodes pictures of one size to VP8 frames for a call: real-time speed, no look-ahead, a key frame only at the
// start and when asked (the peer asks by RTCP after a loss), and error resilience so a lost frame spoils little.
class Vp8Encoder : public VideoEncoder {
public:
    // Null when libvpx refuses the settings. bitRate in bit/s.
    static std::unique_ptr<Vp8Encoder> create(int width, int height, int framesPerSecond, int bitRate);
    ~Vp8Encoder() override;
    Vp8Encoder(const Vp8Encoder &) = delete;
    Vp8Encoder &operator=(const Vp8Encoder &) = delete;

    int width() const override { return mWidth; }
    int height() const override { return mHeight; }
    bool setBitRate(int bitRate) override;
    int bitRate() const override { return mBitRate; }

    using Encoded = EncodedFrame;
    bool encode(const VideoFrame &frame, bool forceKeyFrame, std::vector<Encoded> &out) override;

private:
    Vp8Encoder() = default;

    std::unique_ptr<vpx_codec_ctx> mContext;
    int mWidth = 0;
    int mHeight = 0;
    int mBitRate = 0;
    int64_t mPts = 0;
};

class Vp8Decoder : public VideoDecoder {
public:
    static std::unique_ptr<Vp8Decoder> create();
    ~Vp8Decoder() override;
    Vp8Decoder(const Vp8Decoder &) = delete;
    Vp8Decoder &operator=(const Vp8Decoder &) = delete;

    bool decode(const uint8_t *data, size_t size, std::vector<FramePtr> &out) override;

private:
    Vp8Decoder() = default;

    std::unique_ptr<vpx_codec_ctx> mContext;
};

// A VP8 frame starts with the inverse key-frame bit (RFC 6386, 9.1).
inline bool isVp8KeyFrame(const uint8_t *data, size_t size) {
    return size >= 3 && (data[0] & 0x01) == 0;
}

} // namespace parlovox::video
