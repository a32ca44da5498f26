#include "media/g711.hh"

namespace parlovox::media::g711 {

namespace {

constexpr int UlawBias = 0x84;
constexpr int UlawClip = 32635;

} // namespace

uint8_t linearToUlaw(int16_t sample) {
    int value = sample;
    const int sign = value < 0 ? 0x80 : 0;
    if (value < 0)
        value = -value;
    if (value > UlawClip)
        value = UlawClip;
    value += UlawBias;
    int exponent = 7;
    for (int mask = 0x4000; (value & mask) == 0 && exponent > 0; mask >>= 1)
        --exponent;
    const int mantissa = (value >> (exponent + 3)) & 0x0F;
    return static_cast<uint8_t>(~(sign | (exponent << 4) | mantissa));
}

int16_t ulawToLinear(uint8_t code) {
    const int u = ~code & 0xFF;
    const int exponent = (u >> 4) & 0x07;
    const int mantissa = u & 0x0F;
    const int magnitude = (((mantissa << 3) + UlawBias) << exponent) - UlawBias;
    return static_cast<int16_t>((u & 0x80) ? -magnitude : magnitude);
}

uint8_t linearToAlaw(int16_t sample) {
    int value = sample;
    int sign = 0x80;
    if (value < 0) {
        sign = 0;
        value = -value - 1;
    }
    if (value > 32767)
        value = 32767;
    int code;
    if (value < 256) {
        code = value >> 4;
    } else {
        int exponent = 1;
        for (int v = value >> 8; v > 1 && exponent < 7; v >>= 1)
            ++exponent;
        code = (exponent << 4) | ((value >> (exponent + 3)) & 0x0F);
    }
    return static_cast<uint8_t>((sign | code) ^ 0x55);
}

int16_t alawToLinear(uint8_t code) {
    const int a = code ^ 0x55;
    const int exponent = (a >> 4) & 0x07;
    const int mantissa = a & 0x0F;
    int magnitude = exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
    return static_cast<int16_t>((a & 0x80) ? magnitude : -magnitude);
}

} // namespace parlovox::media::g711
