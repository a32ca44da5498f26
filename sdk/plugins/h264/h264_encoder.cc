/*
 * Turns I420 pictures into H.264 through libavcodec, set up for low delay. The picture size and
 * rate are fixed at creation; each encode call sends one picture, then drains the packets that are
 * ready to the caller's callback. The single frame object borrows the caller's planes for the call
 * and is reused, so calls must come one at a time and in display order.
 */
#include "h264_encoder.hh"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
}

namespace nfh264 {

Encoder *Encoder::create(int width, int height, int framesPerSecond, int bitRate) {
    // Even sizes only: the chroma planes are half the picture both ways.
    if (width <= 0 || height <= 0 || width % 2 || height % 2 || framesPerSecond <= 0 || bitRate <= 0)
        return nullptr;
    const AVCodec *codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!codec)
        return nullptr;
    auto *encoder = new Encoder();
    encoder->mContext = avcodec_alloc_context3(codec);
    encoder->mFrame = av_frame_alloc();
    encoder->mPacket = av_packet_alloc();
    AVCodecContext *context = encoder->mContext;
    if (!context || !encoder->mFrame || !encoder->mPacket) {
        delete encoder;
        return nullptr;
    }
    context->width = width;
    context->height = height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick lasts one picture: at 25 pictures a second, timestamp 50 stands for 2 seconds.
    context->time_base = AVRational{1, framesPerSecond};
    context->framerate = AVRational{framesPerSecond, 1};
    context->bit_rate = bitRate;
    // Ten seconds between regular key frames, 300 pictures at 30 a second; earlier ones come on
    // request through forceKeyFrame.
    context->gop_size = framesPerSecond * 10;
    // B-frames depend on later pictures and would hold the output back.
    context->max_b_frames = 0;
    context->thread_count = 1;
    // The results are ignored, so an encoder that lacks one of these options is still opened.
    if (context->priv_data) {
        av_opt_set(context->priv_data, "preset", "ultrafast", 0);
        av_opt_set(context->priv_data, "tune", "zerolatency", 0);
        av_opt_set(context->priv_data, "profile", "baseline", 0);
        // A key frame asked for (a receiver lost the picture) is one it can start decoding from.
        av_opt_set(context->priv_data, "forced-idr", "1", 0);
    }
    if (avcodec_open2(context, codec, nullptr) < 0) {
        delete encoder;
        return nullptr;
    }
    return encoder;
}

Encoder::~Encoder() {
    av_packet_free(&mPacket);
    av_frame_free(&mFrame);
    avcodec_free_context(&mContext);
}

int Encoder::setBitRate(int bitRate) {
    if (bitRate <= 0)
        return -1;
    mContext->bit_rate = bitRate;
    return 0;
}

int Encoder::encode(const nf_picture &picture, bool forceKeyFrame, nf_encoded_func out, void *userData) {
    if (picture.width != mContext->width || picture.height != mContext->height || !out)
        return -1;
    // A 640 wide picture needs strides of at least 640 for plane 0 and 320 for planes 1 and 2;
    // wider, padded rows are accepted.
    for (int plane = 0; plane < 3; ++plane) {
        if (!picture.planes[plane] || picture.strides[plane] < (plane ? picture.width / 2 : picture.width))
            return -1;
        mFrame->data[plane] = picture.planes[plane];
        mFrame->linesize[plane] = picture.strides[plane];
    }
    mFrame->format = AV_PIX_FMT_YUV420P;
    mFrame->width = picture.width;
    mFrame->height = picture.height;
    mFrame->pts = mNextPts++;
    // Written on every call because the frame is reused: a forced key frame would otherwise carry
    // over to the next picture.
    mFrame->pict_type = forceKeyFrame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    // The frame does not own the caller's planes: libavcodec copies what it keeps.
    const int sent = avcodec_send_frame(mContext, mFrame);
    // Cleared even when sending failed, so that no pointer to the caller's memory outlives the
    // call.
    for (auto &data : mFrame->data)
        data = nullptr;
    if (sent < 0)
        return -1;
    return drain(out, userData);
}

int Encoder::drain(nf_encoded_func out, void *userData) {
    for (;;) {
        const int received = avcodec_receive_packet(mContext, mPacket);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return 0;
        if (received < 0)
            return -1;
        // The bytes belong to mPacket and are valid only during the callback.
        out(userData, mPacket->data, mPacket->size, (mPacket->flags & AV_PKT_FLAG_KEY) != 0);
        av_packet_unref(mPacket);
    }
}

} // namespace nfh264
