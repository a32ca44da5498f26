/*
 * Checks that base64Encode and base64Decode undo each other for data of each length modulo three,
 * and that the decoder answers an empty vector for malformed text. Both tests are tables, so a new
 * case is one more row.
 */
#include "text/base64.hh"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace parlovox::text {
namespace {

// Goes through unsigned bytes, so that \xFF compares as 255 even where char is signed.
std::vector<std::uint8_t> bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, readsWhatItWritesForEveryLengthOfPadding) {
    const struct {
        std::string text;
        std::string data;
    } cases[] = {
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYmFy", "foobar"},
        {"Zm9vYg==", "foob"},
        {"AP8A/w==", std::string("\x00\xFF\x00\xFF", 4)},
        {"+/+/", "\xFB\xFF\xBF"},
    };
    for (const auto &each : cases) {
        EXPECT_EQ(base64Decode(each.text), bytes(each.data)) << each.text;
        EXPECT_EQ(base64Encode(bytes(each.data)), each.text);
    }
}

TEST(Base64, refusesAnythingThatIsNotBase64) {
    // The empty vector is the only sign of refusal, so the caller can't tell empty text from
    // malformed text.
    const std::string cases[] = {
        "",
        "Zg",
        "Zg=",
        "====",
        "A===",
        "Zg=a",
        "Zg==Zg==",
        "Z=g=",
        "Zm9v!A==",
        "Zm9v YmFy",
        "Zm9v\nYmFy",
        "Zm9v-_==",
        std::string("Zm\0v", 4),
        // More padding than data: once a crash from one crypto line of an offer.
        "AAAA" + std::string(120, '='),
        std::string(124, '='),
    };
    for (const auto &each : cases)
        EXPECT_TRUE(base64Decode(each).empty()) << each;
}

} // namespace
} // namespace parlovox::text
