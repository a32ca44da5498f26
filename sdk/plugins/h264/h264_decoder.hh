#pragma once

#include <nuvaflux2/nuvaflux2.h>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace nfh264 {

// Decodes H.264 access units (Annex B) to I420 pictures.
class Decoder {
public:
    // Null when libavcodec has no H.264 decoder.
    static Decoder *create();
    ~Decoder();
    Decoder(const Decoder &) = delete;
    Decoder &operator=(const Decoder &) = delete;

    // -1 for data the decoder cannot read; a damaged unit from the network is not a reason to stop.
    int decode(const unsigned char *data, int size, nf_picture_func out, void *userData);

private:
    Decoder() = default;

    AVCodecContext *mContext = nullptr;
    AVFrame *mFrame = nullptr;
    AVPacket *mPacket = nullptr;
};

} // namespace nfh264
