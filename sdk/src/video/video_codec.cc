/*
 * Ties each video codec to the encoder, decoder and RTP payload format that belong together. VP8
 * is built in, while H.264 takes its coding from a plug-in descriptor and its packetizing from
 * here. Callers get a shared, constant VideoCodec from vp8() or fromPlugin() and have it make
 * fresh objects, so one codec can serve several calls.
 */
#include "video/video_codec.hh"

#include <strings.h>

#include "video/h264_payload.hh"
#include "video/plugin_codec.hh"
#include "video/vp8_codec.hh"
#include "video/vp8_payload.hh"

namespace parlovox::video {

namespace {

class Vp8Codec : public VideoCodec {
public:
    std::string name() const override { return "VP8"; }
    std::unique_ptr<VideoEncoder> makeEncoder(int width, int height, int framesPerSecond, int bitRate) const override {
        return Vp8Encoder::create(width, height, framesPerSecond, bitRate);
    }
    std::unique_ptr<VideoDecoder> makeDecoder() const override { return Vp8Decoder::create(); }
    std::unique_ptr<VideoPacketizer> makePacketizer() const override { return std::make_unique<Vp8Packetizer>(); }
    std::unique_ptr<VideoDepacketizer> makeDepacketizer() const override { return std::make_unique<Vp8Depacketizer>(); }
};

// H.264 coded by a plug-in, carried in the engine's own payload format.
class PluginH264Codec : public VideoCodec {
public:
    // Keeps a reference to the descriptor, not a copy. setBitRate may be null and is passed on as
    // it is to each encoder.
    PluginH264Codec(const nf_codec_desc &desc, nf_encoder_set_bit_rate_func setBitRate)
        : mDesc(desc), mSetBitRate(setBitRate) {}
    // The plug-in's own spelling, which may be "h264", since fromPlugin ignores case.
    std::string name() const override { return mDesc.mime_type; }
    std::unique_ptr<VideoEncoder> makeEncoder(int width, int height, int framesPerSecond, int bitRate) const override {
        return PluginEncoder::create(mDesc, width, height, framesPerSecond, bitRate, mSetBitRate);
    }
    std::unique_ptr<VideoDecoder> makeDecoder() const override { return PluginDecoder::create(mDesc); }
    std::unique_ptr<VideoPacketizer> makePacketizer() const override { return std::make_unique<H264Packetizer>(); }
    std::unique_ptr<VideoDepacketizer> makeDepacketizer() const override {
        return std::make_unique<H264Depacketizer>();
    }

private:
    // Plug-ins are never unloaded: their descriptors live as long as the process.
    const nf_codec_desc &mDesc;
    nf_encoder_set_bit_rate_func mSetBitRate;
};

} // namespace

std::shared_ptr<const VideoCodec> VideoCodec::vp8() {
    // Holds no state, so a single instance is shared by all callers.
    static const auto codec = std::make_shared<const Vp8Codec>();
    return codec;
}

std::shared_ptr<const VideoCodec> VideoCodec::fromPlugin(const nf_codec_desc &desc,
                                                         nf_encoder_set_bit_rate_func setBitRate) {
    // 90000 Hz is the RTP clock of H.264 and VP8 video. The null test on mime_type must come
    // before strcasecmp and name(), which both read it.
    if (desc.media != NF_MEDIA_VIDEO || !desc.mime_type || desc.clock_rate != 90000 || !desc.encoder_create ||
        !desc.decoder_create)
        return nullptr;
    // Other formats are refused even if the plug-in can code them, as there is no packetizer to
    // pair them with here.
    if (strcasecmp(desc.mime_type, "H264") == 0)
        return std::make_shared<const PluginH264Codec>(desc, setBitRate);
    return nullptr;
}

} // namespace parlovox::video
