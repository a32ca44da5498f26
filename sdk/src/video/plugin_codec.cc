/*
 * Wraps the C function table of a codec plug-in in encoder and decoder objects that own its
 * context. Each create returns an object only once the plug-in has given a context, and the
 * destructor gives it back. Output arrives through callbacks that append to the caller's vector,
 * passed as user data. The descriptor is held by reference, so it must outlive the objects.
 */
#include "video/plugin_codec.hh"

#include <limits>

namespace parlovox::video {

namespace {

// Copies the bytes, so the plug-in may reuse its buffer after the callback; empty output is
// skipped.
void keepFrame(void *userData, const unsigned char *data, int size, int keyFrame) {
    if (data && size > 0)
        static_cast<std::vector<EncodedFrame> *>(userData)->push_back({{data, data + size}, keyFrame != 0});
}

void keepPicture(void *userData, const nf_picture *picture) {
    if (picture)
        if (auto frame = VideoFrame::copyOf(*picture))
            static_cast<std::vector<FramePtr> *>(userData)->push_back(std::move(frame));
}

} // namespace

std::unique_ptr<PluginEncoder> PluginEncoder::create(const nf_codec_desc &desc, int width, int height,
                                                     int framesPerSecond, int bitRate,
                                                     nf_encoder_set_bit_rate_func setBitRate) {
    if (!desc.encoder_create)
        return nullptr;
    std::unique_ptr<PluginEncoder> encoder(new PluginEncoder(desc, setBitRate));
    encoder->mContext = desc.encoder_create(width, height, framesPerSecond, bitRate);
    // The destructor runs here too, and its null check keeps it from destroying a context that was
    // not made.
    if (!encoder->mContext)
        return nullptr;
    encoder->mWidth = width;
    encoder->mHeight = height;
    encoder->mFramesPerSecond = framesPerSecond;
    encoder->mBitRate = bitRate;
    return encoder;
}

PluginEncoder::~PluginEncoder() {
    if (mContext)
        mDesc.encoder_destroy(mContext);
}

bool PluginEncoder::setBitRate(int bitRate) {
    if (mSetBitRate) {
        if (mSetBitRate(mContext, bitRate) != 0)
            return false;
        mBitRate = bitRate;
        return true;
    }
    // The replacement is made before the old context is destroyed, so a refusal leaves the encoder
    // working at its former rate.
    void *context = mDesc.encoder_create(mWidth, mHeight, mFramesPerSecond, bitRate);
    if (!context)
        return false;
    mDesc.encoder_destroy(mContext);
    mContext = context;
    mBitRate = bitRate;
    return true;
}

bool PluginEncoder::encode(const VideoFrame &frame, bool forceKeyFrame, std::vector<EncodedFrame> &out) {
    // The context was created for one size; a new size needs a new encoder.
    if (frame.width() != mWidth || frame.height() != mHeight)
        return false;
    const nf_picture picture = frame.picture();
    return mDesc.encoder_encode(mContext, &picture, forceKeyFrame ? 1 : 0, keepFrame, &out) == 0;
}

std::unique_ptr<PluginDecoder> PluginDecoder::create(const nf_codec_desc &desc) {
    if (!desc.decoder_create)
        return nullptr;
    std::unique_ptr<PluginDecoder> decoder(new PluginDecoder(desc));
    decoder->mContext = desc.decoder_create();
    if (!decoder->mContext)
        return nullptr;
    return decoder;
}

PluginDecoder::~PluginDecoder() {
    if (mContext)
        mDesc.decoder_destroy(mContext);
}

bool PluginDecoder::decode(const uint8_t *data, size_t size, std::vector<FramePtr> &out) {
    // The plug-in takes the size as an int, so a larger one is refused before the cast could
    // change it.
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max()))
        return false;
    return mDesc.decoder_decode(mContext, data, static_cast<int>(size), keepPicture, &out) == 0;
}

} // namespace parlovox::video
