#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nuvaflux2/nuvaflux2.h>

#include "video/video_frame.hh"

namespace parlovox::video {

// One encoded frame (an access unit) and whether a decoder can start from it.
struct EncodedFrame {
    std::vector<uint8_t> data;
    bool keyFrame = false;
};

// Encodes pictures of one size for a call.
class VideoEncoder {
public:
    virtual ~VideoEncoder() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // bit/s; takes effect from the next frame, false when refused.
    virtual bool setBitRate(int bitRate) = 0;
    virtual int bitRate() const = 0;
    // The frame's size must be the encoder's. Nothing out when the encoder dropped the frame to keep its rate.
    virtual bool encode(const VideoFrame &frame, bool forceKeyFrame, std::vector<EncodedFrame> &out) = 0;
};

class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    // The pictures of one encoded frame; false for a frame the decoder cannot read.
    virtual bool decode(const uint8_t *data, size_t size, std::vector<FramePtr> &out) = 0;
};

// Cuts encoded frames into RTP payloads.
class VideoPacketizer {
public:
    virtual ~VideoPacketizer() = default;
    // The payloads of one frame, in order; the last one goes with the marker bit.
    virtual std::vector<std::vector<uint8_t>> packetize(const uint8_t *frame, size_t size) = 0;
};

// What one received packet completed.
struct Depacketized {
    std::optional<std::vector<uint8_t>> frame;
    bool keyFrame = false;
    // A gap or a broken packet was seen: the sender should be asked for a key frame.
    bool lost = false;
};

// Gathers RTP payloads into encoded frames. After a gap or a broken packet, frames are refused until a key frame,
// since the decoder would draw garbage from a broken reference.
class VideoDepacketizer {
public:
    virtual ~VideoDepacketizer() = default;
    virtual Depacketized push(uint16_t sequence, uint32_t timestamp, bool marker, const uint8_t *payload,
                              size_t size) = 0;
};

// A codec a call's video can be carried in: its RTP name and what makes its encoder, decoder and payload format.
class VideoCodec {
public:
    virtual ~VideoCodec() = default;
    // The engine's own VP8.
    static std::shared_ptr<const VideoCodec> vp8();
    // A plug-in's codec; null when it brings no encoder and decoder or its payload format is not known here.
    // setBitRate: the plug-in's, if it has one.
    static std::shared_ptr<const VideoCodec> fromPlugin(const nf_codec_desc &desc,
                                                        nf_encoder_set_bit_rate_func setBitRate = nullptr);

    virtual std::string name() const = 0;
    // Null when the encoder refuses the settings.
    virtual std::unique_ptr<VideoEncoder> makeEncoder(int width, int height, int framesPerSecond,
                                                      int bitRate) const = 0;
    // Null when no decoder can be made.
    virtual std::unique_ptr<VideoDecoder> makeDecoder() const = 0;
    virtual std::unique_ptr<VideoPacketizer> makePacketizer() const = 0;
    virtual std::unique_ptr<VideoDepacketizer> makeDepacketizer() const = 0;
};

} // namespace parlovox::video
