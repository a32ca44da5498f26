#include "FoldedSearch.hpp"

#include <QStringMatcher>

#include <algorithm>
#include <cstring>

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
    const qsizetype length = mText.size();
    if (length == 0)
        return true;
    // A plain scan: on texts this short it beats the general search, whose set-up costs more than the search itself.
    const QChar *haystack = folded.constData();
    const QChar *pattern = mText.constData();
    const QChar first = pattern[0];
    for (qsizetype at = 0, last = folded.size() - length; at <= last; ++at)
        if (haystack[at] == first && std::equal(pattern + 1, pattern + length, haystack + at + 1))
            return true;
    return false;
}

std::vector<bool> FoldedSearch::foundInEach(QStringView joined, const QList<qsizetype> &starts) const {
    const auto rows = static_cast<std::size_t>(std::max<qsizetype>(0, starts.size() - 1));
    std::vector<bool> found(rows, mText.isEmpty());
    if (mText.isEmpty() || rows == 0)
        return found;
    const QStringMatcher matcher(mText, Qt::CaseSensitive);
    for (qsizetype from = starts.front(); from < starts.back();) {
        const qsizetype at = matcher.indexIn(joined, from);
        if (at < 0)
            break;
        // The row the match starts in; one that runs on into the next row is no match, and none later in its row is.
        const auto next = std::upper_bound(starts.begin(), starts.end(), at);
        if (next == starts.end())
            break;
        if (at + mText.size() <= *next)
            found[static_cast<std::size_t>(next - starts.begin() - 1)] = true;
        from = *next;
    }
    return found;
}

bool FoldedSearch::narrows(const FoldedSearch &other) const {
    return mText.contains(other.mText);
}
