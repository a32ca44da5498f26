// The plug-in's entry: the codec's description and the C functions the engine calls.
#include <nuvaflux2/nuvaflux2.h>

#include "h264_decoder.hh"
#include "h264_encoder.hh"

namespace {

// The engine gets a bare pointer that it owns until encoderDestroy. A null from create passes
// straight through as the failure result.
void *encoderCreate(int width, int height, int framesPerSecond, int bitRate) {
    return nfh264::Encoder::create(width, height, framesPerSecond, bitRate);
}

int encoderEncode(void *encoder, const nf_picture *picture, int forceKeyFrame, nf_encoded_func out, void *userData) {
    // The picture is dereferenced into a reference below, so null has to be turned away here with
    // -1.
    if (!encoder || !picture)
        return -1;
    return static_cast<nfh264::Encoder *>(encoder)->encode(*picture, forceKeyFrame != 0, out, userData);
}

int encoderSetBitRate(void *encoder, int bitRate) {
    return encoder ? static_cast<nfh264::Encoder *>(encoder)->setBitRate(bitRate) : -1;
}

void encoderDestroy(void *encoder) {
    // Deleting null does nothing, so the handle of a failed create may be passed in too.
    delete static_cast<nfh264::Encoder *>(encoder);
}

void *decoderCreate() {
    return nfh264::Decoder::create();
}

int decoderDecode(void *decoder, const unsigned char *data, int size, nf_picture_func out, void *userData) {
    if (!decoder)
        return -1;
    return static_cast<nfh264::Decoder *>(decoder)->decode(data, size, out, userData);
}

void decoderDestroy(void *decoder) {
    delete static_cast<nfh264::Decoder *>(decoder);
}

// Single NAL units and non-interleaved fragments (RFC 6184), constrained baseline profile.
const nf_codec_desc H264 = {
    NF_MEDIA_VIDEO,
    "H264",
    90000,
    1,
    "profile-level-id=42e01f;packetization-mode=1",
    "H.264 over FFmpeg's libavcodec",
    encoderCreate,
    encoderEncode,
    encoderDestroy,
    decoderCreate,
    decoderDecode,
    decoderDestroy,
};

} // namespace

// C linkage keeps the name unmangled and default visibility exports it even in a build that hides
// symbols, so it can be looked up by name.
extern "C" __attribute__((visibility("default"))) void nf_plugin_init(nf_factory *factory) {
    // The bit rate function is attached to a codec the factory already knows, hence after a
    // registration that returned 0. H264 has static storage, so its address stays valid while the
    // plug-in is loaded.
    if (nf_factory_register_codec(factory, &H264) == 0)
        nf_factory_set_encoder_bit_rate_func(factory, &H264, encoderSetBitRate);
}
