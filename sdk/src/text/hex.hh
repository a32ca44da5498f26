#pragma once

#include <span>
#include <string>

namespace parlovox::text {

enum class HexCase { Upper, Lower };

// 0 to 15 for a hexadecimal digit of either case; -1 for anything else.
int hexValue(char c);

// The digit of value's low four bits.
char hexDigit(unsigned value, HexCase letters = HexCase::Upper);

// The byte's two digits, high first, appended to out.
void appendHexByte(std::string &out, unsigned char byte, HexCase letters = HexCase::Upper);

// Two lower-case digits a byte: how digests and random tokens are printed.
std::string toHex(std::span<const unsigned char> bytes);

} // namespace parlovox::text
