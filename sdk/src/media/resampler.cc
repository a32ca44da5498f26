/*
 * Wraps one mono speexdsp resampler whose filter state lives across calls, so the chunks of a
 * stream must be passed in order.
 */
#include "media/resampler.hh"

#include <speex/speex_resampler.h>

namespace parlovox::media {

Resampler::Resampler(int inputRate, int outputRate) : mInputRate(inputRate), mOutputRate(outputRate) {
    if (inputRate != outputRate) {
        int error = 0;
        mState = speex_resampler_init(1, static_cast<spx_uint32_t>(inputRate), static_cast<spx_uint32_t>(outputRate),
                                      SPEEX_RESAMPLER_QUALITY_VOIP, &error);
        // Drops the filter's leading zeros, so that the output starts with signal instead of
        // delay.
        if (mState)
            speex_resampler_skip_zeros(mState);
    }
}

Resampler::~Resampler() {
    if (mState)
        speex_resampler_destroy(mState);
}

void Resampler::process(const int16_t *in, size_t samples, std::vector<int16_t> &out) {
    if (!mState) {
        out.insert(out.end(), in, in + samples);
        return;
    }
    // Room for the ratio plus the filter's own delay.
    const size_t room = samples * static_cast<size_t>(mOutputRate) / static_cast<size_t>(mInputRate) + 64;
    const size_t start = out.size();
    out.resize(start + room);
    spx_uint32_t inLen = static_cast<spx_uint32_t>(samples);
    spx_uint32_t outLen = static_cast<spx_uint32_t>(room);
    speex_resampler_process_int(mState, 0, in, &inLen, out.data() + start, &outLen);
    // The call has replaced outLen by the number of samples written; the unused room is cut off.
    out.resize(start + outLen);
}

} // namespace parlovox::media
