/*
 * Wraps libvpx's VP8 encoder and decoder, each built by a create() that returns null when libvpx
 * refuses its settings. The encoder takes I420 pictures of one fixed size and the decoder takes
 * whole VP8 frames. Both append what comes out to the caller's vector without clearing it. Each
 * context carries reference pictures from call to call, so the frames of one stream must pass
 * through the same object in order.
 */
#include "video/vp8_codec.hh"

#include <vpx/vp8cx.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <vpx/vpx_encoder.h>

#include "logging/log.hh"
#include "video/log_domain.hh"

namespace parlovox::video {

std::unique_ptr<Vp8Encoder> Vp8Encoder::create(int width, int height, int framesPerSecond, int bitRate) {
    vpx_codec_enc_cfg_t config{};
    if (vpx_codec_enc_config_default(vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK)
        return nullptr;
    config.g_w = static_cast<unsigned>(width);
    config.g_h = static_cast<unsigned>(height);
    // One tick is one picture: at 25 frames a second a tick lasts 1/25 s, and encode() moves the
    // timestamp on by one with a duration of one. Rate control works from these ticks, not from a
    // clock, so feeding pictures at another pace shifts the real bit rate.
    config.g_timebase = {1, framesPerSecond > 0 ? framesPerSecond : 25};
    // libvpx counts in kilobits: 300000 becomes 300, and anything under 16000 is held at 16.
    config.rc_target_bitrate = static_cast<unsigned>(std::max(bitRate / 1000, 16));
    config.rc_end_usage = VPX_CBR;
    // With no lag a picture's frame comes out of the same encode() call; nothing here flushes the
    // encoder for held-back frames.
    config.g_lag_in_frames = 0;
    // libvpx's VP8 worker threads wait by spinning: on a busy machine they cost more than they save at call sizes.
    config.g_threads = 1;
    config.g_error_resilient = VPX_ERROR_RESILIENT_DEFAULT;
    // Zero turns frame dropping off, so short of bits the encoder lowers quality rather than skip
    // a picture.
    config.rc_dropframe_thresh = 0;
    config.rc_min_quantizer = 2;
    config.rc_max_quantizer = 56;
    config.rc_undershoot_pct = 100;
    config.rc_overshoot_pct = 15;
    // The three buffer sizes are milliseconds of data at the target rate: 1000 at 300 kbit/s
    // stands for 300 kbit.
    config.rc_buf_initial_sz = 500;
    config.rc_buf_optimal_sz = 600;
    config.rc_buf_sz = 1000;
    // Key frames come when a receiver asks, not on a timer that would burst the link every few seconds.
    config.kf_mode = VPX_KF_DISABLED;
    std::unique_ptr<Vp8Encoder> encoder(new Vp8Encoder);
    encoder->mContext = std::make_unique<vpx_codec_ctx_t>();
    if (vpx_codec_enc_init(encoder->mContext.get(), vpx_codec_vp8_cx(), &config, 0) != VPX_CODEC_OK) {
        log(LogLevel::Warning, LogDomain,
            "VP8 encoder refused " + std::to_string(width) + "x" + std::to_string(height));
        // The destructor destroys whatever context is set, so one that never initialised is let go
        // first.
        encoder->mContext.reset();
        return nullptr;
    }
    vpx_codec_control(encoder->mContext.get(), VP8E_SET_CPUUSED, 12);
    vpx_codec_control(encoder->mContext.get(), VP8E_SET_STATIC_THRESHOLD, 1);
    vpx_codec_control(encoder->mContext.get(), VP8E_SET_NOISE_SENSITIVITY, 0);
    encoder->mWidth = width;
    encoder->mHeight = height;
    // Keeps the rate as asked, not as floored: for 8000 bitRate() says 8000 while the encoder aims
    // at 16 kbit/s.
    encoder->mBitRate = bitRate;
    return encoder;
}

Vp8Encoder::~Vp8Encoder() {
    if (mContext)
        vpx_codec_destroy(mContext.get());
}

bool Vp8Encoder::setBitRate(int bitRate) {
    // Starting from the running configuration changes the rate alone and keeps the encoder's
    // references, so no new key frame is needed. When libvpx refuses, mBitRate keeps its old
    // value.
    vpx_codec_enc_cfg_t config = *mContext->config.enc;
    config.rc_target_bitrate = static_cast<unsigned>(std::max(bitRate / 1000, 16));
    if (vpx_codec_enc_config_set(mContext.get(), &config) != VPX_CODEC_OK)
        return false;
    mBitRate = bitRate;
    return true;
}

bool Vp8Encoder::encode(const VideoFrame &frame, bool forceKeyFrame, std::vector<Encoded> &out) {
    // The context is set up for one size; a picture of another size needs another encoder.
    if (frame.width() != mWidth || frame.height() != mHeight)
        return false;
    vpx_image_t image;
    vpx_img_wrap(&image, VPX_IMG_FMT_I420, static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight), 1,
                 const_cast<uint8_t *>(frame.plane(0)));
    // vpx_img_wrap assumes the planes lie back to back in one buffer. The frame's own pointers and
    // strides replace that guess, and no pixels are copied.
    for (int i = 0; i < 3; ++i) {
        image.planes[i] = const_cast<uint8_t *>(frame.plane(i));
        image.stride[i] = frame.stride(i);
    }
    // libvpx wants timestamps that rise strictly, so the counter moves on even when the call
    // fails.
    if (vpx_codec_encode(mContext.get(), &image, mPts++, 1, forceKeyFrame ? VPX_EFLAG_FORCE_KF : 0, VPX_DL_REALTIME) !=
        VPX_CODEC_OK)
        return false;
    vpx_codec_iter_t iterator = nullptr;
    while (const vpx_codec_cx_pkt_t *packet = vpx_codec_get_cx_data(mContext.get(), &iterator)) {
        if (packet->kind != VPX_CODEC_CX_FRAME_PKT)
            continue;
        // The bytes belong to the encoder and last only until its next call, hence the copy.
        const auto *bytes = static_cast<const uint8_t *>(packet->data.frame.buf);
        out.push_back({{bytes, bytes + packet->data.frame.sz}, (packet->data.frame.flags & VPX_FRAME_IS_KEY) != 0});
    }
    return true;
}

std::unique_ptr<Vp8Decoder> Vp8Decoder::create() {
    std::unique_ptr<Vp8Decoder> decoder(new Vp8Decoder);
    decoder->mContext = std::make_unique<vpx_codec_ctx_t>();
    vpx_codec_dec_cfg_t config{};
    config.threads = 1;
    if (vpx_codec_dec_init(decoder->mContext.get(), vpx_codec_vp8_dx(), &config, 0) != VPX_CODEC_OK) {
        decoder->mContext.reset();
        return nullptr;
    }
    return decoder;
}

Vp8Decoder::~Vp8Decoder() {
    if (mContext)
        vpx_codec_destroy(mContext.get());
}

bool Vp8Decoder::decode(const uint8_t *data, size_t size, std::vector<FramePtr> &out) {
    // Null data of zero size would mean a flush to libvpx, so empty input is turned away before it
    // gets there.
    if (!data || size == 0 ||
        vpx_codec_decode(mContext.get(), data, static_cast<unsigned>(size), nullptr, 0) != VPX_CODEC_OK)
        return false;
    vpx_codec_iter_t iterator = nullptr;
    while (vpx_image_t *image = vpx_codec_get_frame(mContext.get(), &iterator)) {
        if (image->fmt != VPX_IMG_FMT_I420)
            continue;
        // Width and height are the visible size, while a stride may be wider through padding. The
        // planes are still the decoder's and may be reused by the next decode, so copyOf() makes
        // the frame that goes out.
        nf_picture picture{};
        picture.width = static_cast<int>(image->d_w);
        picture.height = static_cast<int>(image->d_h);
        for (int i = 0; i < 3; ++i) {
            picture.planes[i] = image->planes[i];
            picture.strides[i] = image->stride[i];
        }
        if (auto frame = VideoFrame::copyOf(picture))
            out.push_back(std::move(frame));
    }
    return true;
}

} // namespace parlovox::video
