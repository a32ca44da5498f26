#pragma once

#include <nuvaflux2/nuvaflux2.h>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace nfh264 {

// Encodes I420 pictures of one size to H.264 access units (Annex B), one out per picture: no frame reordering
// and no look-ahead, as a call needs.
class Encoder {
public:
    // Null when libavcodec has no H.264 encoder or refuses the settings.
    static Encoder *create(int width, int height, int framesPerSecond, int bitRate);
    ~Encoder();
    Encoder(const Encoder &) = delete;
    Encoder &operator=(const Encoder &) = delete;

    int encode(const nf_picture &picture, bool forceKeyFrame, nf_encoded_func out, void *userData);
    // From the next picture on; libx264 takes a new rate without a new key frame.
    int setBitRate(int bitRate);

private:
    Encoder() = default;
    int drain(nf_encoded_func out, void *userData);

    AVCodecContext *mContext = nullptr;
    AVFrame *mFrame = nullptr;
    AVPacket *mPacket = nullptr;
    long long mNextPts = 0;
};

} // namespace nfh264
