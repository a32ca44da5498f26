/*
 * Checks that percentDecode turns valid escapes into bytes and leaves broken ones as they are,
 * that encoding round-trips, and that parseNumber takes a text whole or not at all.
 */
#include "text/numbers.hh"
#include "text/percent_coding.hh"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace parlovox::text {
namespace {

struct DecodeCase {
    const char *name;
    std::string input;
    std::string expected;
};

// GoogleTest finds this by the argument's namespace and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const DecodeCase &value, std::ostream *out) {
    *out << value.name;
}

class PercentDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecodeTest, decodesValidEscapesAndKeepsTheRest) {
    EXPECT_EQ(percentDecode(GetParam().input), GetParam().expected);
}

// An escape needs two hex digits, so a sign or blank that a number parser would accept doesn't
// count. In "%%41" the first percent is kept and the second starts %41, giving "%A".
INSTANTIATE_TEST_SUITE_P(
    Escapes, PercentDecodeTest,
    ::testing::Values(DecodeCase{"plain", "abc", "abc"}, DecodeCase{"upper", "a%3Bb%3D", "a;b="},
                      DecodeCase{"lower", "%3b%3d", ";="}, DecodeCase{"nul", std::string("%00"), std::string(1, '\0')},
                      DecodeCase{"highByte", "%FF", "\xFF"}, DecodeCase{"notHex", "%zz", "%zz"},
                      DecodeCase{"halfHex", "%4z1", "%4z1"}, DecodeCase{"signedNumber", "%+1x", "%+1x"},
                      DecodeCase{"blankInside", "% 1", "% 1"}, DecodeCase{"cutAtEnd", "ab%4", "ab%4"},
                      DecodeCase{"loneAtEnd", "ab%", "ab%"}, DecodeCase{"percentOfPercent", "%%41", "%A"},
                      DecodeCase{"empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PercentCoding, roundTripsEveryByte) {
    std::string all;
    // The counter is an int because an 8-bit one would never reach 256.
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(percentDecode(percentEncode(all)), all);
    EXPECT_EQ(percentEncode("id;to-tag=a b"), "id%3Bto-tag%3Da%20b");
}

TEST(ParseNumber, acceptsOnlyAWholeNumberInRange) {
    EXPECT_EQ(parseNumber<int>("3600"), 3600);
    EXPECT_EQ(parseNumber<int>("-5"), -5);
    EXPECT_EQ(parseNumber<int>("ff", 16), 255);
    // Each is refused for a part that doesn't fit: a blank, a trailing letter, a plus sign, a
    // value beyond int, a prefix.
    for (const char *bad : {"", " 1", "1 ", "12a", "+1", "99999999999999999999", "0x10"})
        EXPECT_FALSE(parseNumber<int>(bad).has_value()) << '"' << bad << '"';
}

} // namespace
} // namespace parlovox::text
