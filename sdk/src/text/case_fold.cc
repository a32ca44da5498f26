/*
 * Folds ASCII text in a plain loop and passes the rest to ICU. Text that is too long, or on which
 * ICU fails, comes back as it was, so callers see no sign of an error.
 */
#include "text/case_fold.hh"

#include <cstdint>
#include <memory>

#include <unicode/ucasemap.h>
#include <unicode/utf8.h>

namespace parlovox::text {

namespace {

struct CaseMapClose {
    void operator()(UCaseMap *map) const { ucasemap_close(map); }
};

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isValidUtf8(std::string_view text) {
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // Moves i past the sequence, which is why the loop has no step of its own, and makes c
        // negative when it is malformed.
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

} // namespace

std::string foldCase(std::string_view text) {
    // The common case needs no table: ASCII folds to its lower case.
    if (isAscii(text)) {
        std::string out(text);
        for (char &c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    if (!isValidUtf8(text) || text.size() > static_cast<std::size_t>(INT32_MAX / 2))
        return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCaseMap, CaseMapClose> map(ucasemap_open("", U_FOLD_CASE_DEFAULT, &status));
    if (U_FAILURE(status))
        return std::string(text);
    std::string out(text.size() + text.size() / 2, '\0');
    auto fold = [&] {
        // ICU does nothing when handed a failed status, so the second call needs a fresh one.
        status = U_ZERO_ERROR;
        return ucasemap_utf8FoldCase(map.get(), out.data(), static_cast<std::int32_t>(out.size()), text.data(),
                                     static_cast<std::int32_t>(text.size()), &status);
    };
    std::int32_t length = fold();
    // Folding can lengthen text beyond the half added above: U+0390 takes 2 bytes and folds to 6,
    // but the buffer has 3. The first call then returns the length needed, and the second fills
    // it.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(static_cast<std::size_t>(length));
        length = fold();
    }
    if (U_FAILURE(status))
        return std::string(text);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

} // namespace parlovox::text
