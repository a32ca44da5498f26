/*
 * Checks the hexadecimal helpers and the percent coding of everything but unreserved characters,
 * including the case of the digits each one writes.
 */
#include "text/hex.hh"
#include "text/percent_coding.hh"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace parlovox::text {
namespace {

TEST(Hex, readsDigitsOfEitherCaseOnly) {
    EXPECT_EQ(hexValue('0'), 0);
    EXPECT_EQ(hexValue('9'), 9);
    EXPECT_EQ(hexValue('a'), 10);
    EXPECT_EQ(hexValue('F'), 15);
    // These border the accepted ranges: '/' and ':' the digits, '@' and 'G' the capitals, '`' and
    // 'g' the small letters.
    for (const char bad : {'g', 'G', '/', ':', '@', '`', ' ', '\0', '\xFF'})
        EXPECT_EQ(hexValue(bad), -1) << static_cast<int>(bad);
}

TEST(Hex, printsBytesInTheAskedCase) {
    std::string out;
    // Capitals are appendHexByte's default, while toHex below writes small letters.
    appendHexByte(out, 0xAF);
    appendHexByte(out, 0x0b, HexCase::Lower);
    EXPECT_EQ(out, "AF0b");
    const std::array<unsigned char, 4> bytes{0x00, 0x7f, 0x80, 0xff};
    EXPECT_EQ(toHex(bytes), "007f80ff");
    EXPECT_EQ(toHex({}), "");
}

TEST(PercentCoding, unreservedCodingKeepsOnlyLettersDigitsAndMarks) {
    EXPECT_EQ(percentEncodeUnreserved("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(percentEncodeUnreserved("a b&c=d/e+f@g\xC3\xA9"), "a%20b%26c%3Dd%2Fe%2Bf%40g%C3%A9");
    EXPECT_EQ(percentDecode(percentEncodeUnreserved("token/+=?")), "token/+=?");
}

} // namespace
} // namespace parlovox::text
