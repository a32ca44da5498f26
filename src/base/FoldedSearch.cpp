#include "FoldedSearch.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

QString FoldedSearch::fold(QString text) {
    fold(text.data(), text.data() + text.size());
    return text;
}

namespace {

// One character, or a pair of surrogates, folded; returns where the next one starts.
QChar *foldOne(QChar *at, QChar *end) {
    if (at->unicode() < 0x80) {
        if (char16_t(at->unicode() - u'A') < 26)
            *at = QChar(at->unicode() + (u'a' - u'A'));
    } else if (at->isHighSurrogate() && at + 1 < end && at[1].isLowSurrogate()) {
        const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(at[0], at[1]));
        at[0] = QChar::highSurrogate(folded);
        at[1] = QChar::lowSurrogate(folded);
        return at + 2;
    } else {
        *at = at->toCaseFolded();
    }
    return at + 1;
}

} // namespace

void FoldedSearch::fold(QChar *begin, QChar *end) {
    // Names and addresses are mostly ASCII: four characters at a time while they are, with no look-up in the
    // character tables and no branch per character. Each 16-bit lane below 0x80 gets its bit 7 set by adding from 'A'
    // on, and by adding from past 'Z' on; a capital is a lane with the first and not the second, and gets 0x20.
    constexpr quint64 Lanes = 0x0001'0001'0001'0001;
    constexpr quint64 FromA = (0x80 - u'A') * Lanes;
    constexpr quint64 PastZ = (0x80 - u'Z' - 1) * Lanes;
    QChar *at = begin;
    while (end - at >= 4) {
        quint64 word;
        std::memcpy(&word, static_cast<const void *>(at), sizeof word);
        if ((word & (0xff80 * Lanes)) == 0) {
            word |= (((word + FromA) & ~(word + PastZ)) & (0x80 * Lanes)) >> 2;
            std::memcpy(static_cast<void *>(at), &word, sizeof word);
            at += 4;
            continue;
        }
        for (QChar *const next = at + 4; at < next;)
            at = foldOne(at, end);
    }
    while (at < end)
        at = foldOne(at, end);
}

FoldedSearch::FoldedSearch(const QString &text) : mText(fold(text)) {}

bool FoldedSearch::isEmpty() const {
    return mText.isEmpty();
}

bool FoldedSearch::foundIn(QStringView folded) const {
    return mText.isEmpty() || indexIn(folded, 0) >= 0;
}

qsizetype FoldedSearch::indexIn(QStringView folded, qsizetype from) const {
    const qsizetype length = mText.size();
    const qsizetype size = folded.size();
    const char16_t *text = folded.utf16();
    const char16_t *pattern = QStringView(mText).utf16();
    const auto matchesAt = [&](qsizetype at) {
        return text[at] == pattern[0] && std::equal(pattern + 1, pattern + length, text + at + 1);
    };
    qsizetype at = from;
#if defined(__SSE2__)
    // Eight places at a time: those holding both the search's first and its last character at their distance are
    // the only ones compared in full, and in names a character pair is rarer than either character alone.
    const __m128i first = _mm_set1_epi16(static_cast<short>(pattern[0]));
    const __m128i last = _mm_set1_epi16(static_cast<short>(pattern[length - 1]));
    for (; at + length - 1 + 8 <= size; at += 8) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + at + length - 1));
        auto lanes = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(starts, first), _mm_cmpeq_epi16(ends, last))));
        // Two bits for each place of 16 bits.
        for (; lanes != 0; lanes &= ~(3u << std::countr_zero(lanes))) {
            const qsizetype candidate = at + std::countr_zero(lanes) / 2;
            if (matchesAt(candidate))
                return candidate;
        }
    }
#endif
    for (; at + length <= size; ++at)
        if (matchesAt(at))
            return at;
    return -1;
}

std::vector<bool> FoldedSearch::foundInEach(QStringView joined, const QList<qsizetype> &starts) const {
    const auto rows = static_cast<std::size_t>(std::max<qsizetype>(0, starts.size() - 1));
    std::vector<bool> found(rows, mText.isEmpty());
    if (mText.isEmpty() || rows == 0)
        return found;
    const QStringView texts = joined.first(starts.back());
    for (qsizetype from = starts.front(); from < starts.back();) {
        const qsizetype at = indexIn(texts, from);
        if (at < 0)
            break;
        // The row the match starts in; one that runs on into the next row is no match, and none later in its row is.
        const auto next = std::upper_bound(starts.begin(), starts.end(), at);
        if (at + mText.size() <= *next)
            found[static_cast<std::size_t>(next - starts.begin() - 1)] = true;
        from = *next;
    }
    return found;
}

bool FoldedSearch::narrows(const FoldedSearch &other) const {
    return mText.contains(other.mText);
}
