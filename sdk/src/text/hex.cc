/*
 * Turns single hexadecimal digits into values and bytes into digits. Writing goes through
 * hexDigit, whose table lookup masks its argument and so stays in range for any value.
 */
#include "text/hex.hh"

namespace parlovox::text {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char hexDigit(unsigned value, HexCase letters) {
    static constexpr char Upper[] = "0123456789ABCDEF";
    static constexpr char Lower[] = "0123456789abcdef";
    return (letters == HexCase::Upper ? Upper : Lower)[value & 0xF];
}

void appendHexByte(std::string &out, unsigned char byte, HexCase letters) {
    out += hexDigit(byte >> 4, letters);
    // The high half needs no clearing, as hexDigit drops it: 0xA7 gives 'A' above and '7' here.
    out += hexDigit(byte, letters);
}

std::string toHex(std::span<const unsigned char> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes)
        appendHexByte(out, byte, HexCase::Lower);
    return out;
}

} // namespace parlovox::text
