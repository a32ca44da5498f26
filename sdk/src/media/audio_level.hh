#pragma once

#include <cstddef>
#include <cstdint>

namespace parlovox::media {

// Level of the samples in dB full scale (0 = a full-scale square wave); -120 for silence.
float levelDb(const int16_t *samples, size_t count);

// Adds b into a, saturating.
void mixInto(int16_t *a, const int16_t *b, size_t count);

} // namespace parlovox::media
