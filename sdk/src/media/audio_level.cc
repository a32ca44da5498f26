/*
 * Measures and mixes blocks of 16-bit samples without keeping any state.
 */
#include "media/audio_level.hh"

#include <algorithm>
#include <cmath>

namespace parlovox::media {

float levelDb(const int16_t *samples, size_t count) {
    if (count == 0)
        return -120.0f;
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    const double rms = std::sqrt(sum / double(count)) / 32768.0;
    // Keeps a zero away from log10; 1e-6 is exactly -120 dB. A square wave of amplitude 16384
    // gives 0.5, about -6 dB.
    if (rms < 1e-6)
        return -120.0f;
    return static_cast<float>(std::max(-120.0, 20.0 * std::log10(rms)));
}

void mixInto(int16_t *a, const int16_t *b, size_t count) {
    for (size_t i = 0; i < count; ++i)
        a[i] = static_cast<int16_t>(std::clamp(int(a[i]) + int(b[i]), -32768, 32767));
}

} // namespace parlovox::media
