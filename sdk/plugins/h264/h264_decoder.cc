/*
 * Feeds H.264 units to libavcodec and hands the finished 4:2:0 pictures to the caller's callback.
 * One context, frame and packet are reused by all calls, so the units of a stream go in order
 * through the same decoder, one call at a time. A decode call drains the pictures that are ready
 * before it returns.
 */
#include "h264_decoder.hh"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace nfh264 {

Decoder *Decoder::create() {
    const AVCodec *codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (!codec)
        return nullptr;
    auto *decoder = new Decoder();
    decoder->mContext = avcodec_alloc_context3(codec);
    decoder->mFrame = av_frame_alloc();
    decoder->mPacket = av_packet_alloc();
    // Deleting a half-built decoder works because its pointers start null, which libavcodec's free
    // functions accept.
    if (!decoder->mContext || !decoder->mFrame || !decoder->mPacket) {
        delete decoder;
        return nullptr;
    }
    // One thread: a picture comes out for the unit that completes it, not frames later.
    decoder->mContext->thread_count = 1;
    if (avcodec_open2(decoder->mContext, codec, nullptr) < 0) {
        delete decoder;
        return nullptr;
    }
    return decoder;
}

Decoder::~Decoder() {
    av_packet_free(&mPacket);
    av_frame_free(&mFrame);
    avcodec_free_context(&mContext);
}

int Decoder::decode(const unsigned char *data, int size, nf_picture_func out, void *userData) {
    if (!data || size <= 0 || !out)
        return -1;
    // libavcodec reads a few bytes past the end of what it is given: hand it a padded copy.
    if (av_new_packet(mPacket, size) < 0)
        return -1;
    memcpy(mPacket->data, data, static_cast<size_t>(size));
    const int sent = avcodec_send_packet(mContext, mPacket);
    av_packet_unref(mPacket);
    if (sent < 0)
        return -1;
    // A unit may complete no picture or several; EAGAIN only means that more input is needed, so
    // it ends the loop as success.
    for (;;) {
        const int received = avcodec_receive_frame(mContext, mFrame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return 0;
        if (received < 0)
            return -1;
        const auto format = static_cast<AVPixelFormat>(mFrame->format);
        // Both formats share one plane layout and differ in sample range; a picture in another
        // format is dropped without an error.
        if (format == AV_PIX_FMT_YUV420P || format == AV_PIX_FMT_YUVJ420P) {
            nf_picture picture{};
            picture.width = mFrame->width;
            picture.height = mFrame->height;
            for (int plane = 0; plane < 3; ++plane) {
                picture.planes[plane] = mFrame->data[plane];
                picture.strides[plane] = mFrame->linesize[plane];
            }
            // The planes belong to mFrame and are released right after, so the callback must copy
            // what it keeps.
            out(userData, &picture);
        }
        av_frame_unref(mFrame);
    }
}

} // namespace nfh264
