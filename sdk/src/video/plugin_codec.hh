#pragma once

#include <memory>

#include <nuvaflux2/nuvaflux2.h>

#include "video/video_codec.hh"

namespace parlovox::video {

// The encoder of a codec plug-in. A plug-in without a bit-rate function gets a new encoder for a new rate, whose
// first frame is a key frame.
class PluginEncoder : public VideoEncoder {
public:
    // Null when the plug-in refuses the settings.
    static std::unique_ptr<PluginEncoder> create(const nf_codec_desc &desc, int width, int height, int framesPerSecond,
                                                 int bitRate, nf_encoder_set_bit_rate_func setBitRate = nullptr);
    ~PluginEncoder() override;
    PluginEncoder(const PluginEncoder &) = delete;
    PluginEncoder &operator=(const PluginEncoder &) = delete;

    int width() const override { return mWidth; }
    int height() const override { return mHeight; }
    bool setBitRate(int bitRate) override;
    int bitRate() const override { return mBitRate; }
    bool encode(const VideoFrame &frame, bool forceKeyFrame, std::vector<EncodedFrame> &out) override;

private:
    PluginEncoder(const nf_codec_desc &desc, nf_encoder_set_bit_rate_func setBitRate)
        : mDesc(desc), mSetBitRate(setBitRate) {}

    const nf_codec_desc &mDesc;
    nf_encoder_set_bit_rate_func mSetBitRate;
    void *mContext = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    int mFramesPerSecond = 0;
    int mBitRate = 0;
};

class PluginDecoder : public VideoDecoder {
public:
    // Null when the plug-in has no decoder to give.
    static std::unique_ptr<PluginDecoder> create(const nf_codec_desc &desc);
    ~PluginDecoder() override;
    PluginDecoder(const PluginDecoder &) = delete;
    PluginDecoder &operator=(const PluginDecoder &) = delete;

    bool decode(const uint8_t *data, size_t size, std::vector<FramePtr> &out) override;

private:
    PluginDecoder(const nf_codec_desc &desc) : mDesc(desc) {}

    const nf_codec_desc &mDesc;
    void *mContext = nullptr;
};

} // namespace parlovox::video
