#pragma once

#include <cstdint>

namespace parlovox::media::g711 {

uint8_t linearToUlaw(int16_t sample);
int16_t ulawToLinear(uint8_t code);
uint8_t linearToAlaw(int16_t sample);
int16_t alawToLinear(uint8_t code);

} // namespace parlovox::media::g711
