/*
 * Checks foldCase against full Unicode case folding, where one letter may become several.
 */
#include <gtest/gtest.h>

#include "text/case_fold.hh"

namespace parlovox::text {
namespace {

TEST(CaseFoldTest, foldsAsUnicodeDoes) {
    struct Case {
        std::string text;
        std::string folded;
    };
    // ß folds to two letters, so Straße and STRASSE meet; a final Σ gives σ, not ς; İ gives i plus
    // U+0307.
    const std::vector<Case> cases{
        {"ABC xyz 50%_", "abc xyz 50%_"},
        {"É", "é"},
        {"Straße", "strasse"},
        {"STRASSE", "strasse"},
        {"ΣΊΣΥΦΟΣ", "σίσυφοσ"},
        {"İ", "i\xcc\x87"},
        {"", ""},
        // Not UTF-8: kept as it came rather than half-converted.
        {"\xc3(\xff", "\xc3(\xff"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(foldCase(c.text), c.folded) << c.text;
}

} // namespace
} // namespace parlovox::text
