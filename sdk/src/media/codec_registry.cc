/*
 * Keeps a list of codec descriptions, looked up by media and MIME type, with an optional bit rate
 * function per description. A description must pass the completeness check and be added before a
 * bit rate function can be attached to it. One mutex guards all this state.
 */
#include "media/codec_registry.hh"

#include <strings.h>

#include <algorithm>

namespace parlovox::media {

namespace {

bool complete(const nf_codec_desc &desc) {
    if (desc.media < NF_MEDIA_AUDIO || desc.media > NF_MEDIA_TEXT || !desc.mime_type || !*desc.mime_type ||
        desc.clock_rate <= 0 || desc.channels <= 0)
        return false;
    // An encoder comes with its decoder and both with their three functions, or none of them is there.
    const bool encoder = desc.encoder_create && desc.encoder_encode && desc.encoder_destroy;
    const bool decoder = desc.decoder_create && desc.decoder_decode && desc.decoder_destroy;
    // A description with no functions at all passes, but one with just an encoder fails both
    // tests.
    const bool none = !desc.encoder_create && !desc.encoder_encode && !desc.encoder_destroy && !desc.decoder_create &&
                      !desc.decoder_decode && !desc.decoder_destroy;
    return (encoder && decoder) || none;
}

} // namespace

bool CodecRegistry::add(const nf_codec_desc *desc) {
    if (!desc || !complete(*desc))
        return false;
    std::lock_guard lock(mMutex);
    // Channels are not compared: the same type and rate with another channel count is refused as a
    // duplicate.
    for (const auto *held : mCodecs)
        if (held->media == desc->media && held->clock_rate == desc->clock_rate &&
            strcasecmp(held->mime_type, desc->mime_type) == 0)
            return false;
    // The pointer itself is kept, so the description must outlive its use here.
    mCodecs.push_back(desc);
    return true;
}

const nf_codec_desc *CodecRegistry::find(int media, const char *mimeType) const {
    if (!mimeType)
        return nullptr;
    std::lock_guard lock(mMutex);
    // Clock rate is ignored: with 8000 added before 16000, the 8000 entry is returned.
    for (const auto *held : mCodecs)
        if (held->media == media && strcasecmp(held->mime_type, mimeType) == 0)
            return held;
    return nullptr;
}

std::vector<const nf_codec_desc *> CodecRegistry::all() const {
    std::lock_guard lock(mMutex);
    // Returns a copy, which callers can walk without the lock.
    return mCodecs;
}

bool CodecRegistry::setBitRateFunction(const nf_codec_desc *desc, nf_encoder_set_bit_rate_func set) {
    std::lock_guard lock(mMutex);
    if (!set || std::find(mCodecs.begin(), mCodecs.end(), desc) == mCodecs.end())
        return false;
    // A second call replaces the earlier function.
    mBitRateFunctions[desc] = set;
    return true;
}

nf_encoder_set_bit_rate_func CodecRegistry::bitRateFunction(const nf_codec_desc *desc) const {
    std::lock_guard lock(mMutex);
    const auto found = mBitRateFunctions.find(desc);
    return found == mBitRateFunctions.end() ? nullptr : found->second;
}

bool CodecRegistry::markInitialised(nf_plugin_init_func init) {
    std::lock_guard lock(mMutex);
    // True only on the first call for a given function, even when threads race.
    return mInitialised.insert(init).second;
}

} // namespace parlovox::media
