#include "FoldedSearch.hpp"

#include <algorithm>

QString FoldedSearch::fold(QString text) {
    fold(text.data(), text.data() + text.size());
    return text;
}

void FoldedSearch::fold(QChar *begin, QChar *end) {
    // Names and addresses are mostly ASCII: such a text folds its capitals without a look-up in the character tables,
    // in a loop the compiler vectorises.
    char16_t *const first = reinterpret_cast<char16_t *>(begin);
    char16_t *const last = reinterpret_cast<char16_t *>(end);
    char16_t wide = 0;
    for (const char16_t *at = first; at < last; ++at)
        wide |= *at;
    if (wide < 0x80) {
        for (char16_t *at = first; at < last; ++at)
            *at = static_cast<char16_t>(*at + (char16_t(*at - u'A') < 26 ? u'a' - u'A' : 0));
        return;
    }
    for (QChar *at = begin; at < end; ++at) {
        if (at->unicode() < 0x80) {
            if (char16_t(at->unicode() - u'A') < 26)
                *at = QChar(at->unicode() + (u'a' - u'A'));
        } else if (at->isHighSurrogate() && at + 1 < end && at[1].isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(at[0], at[1]));
            at[0] = QChar::highSurrogate(folded);
            at[1] = QChar::lowSurrogate(folded);
            ++at;
        } else {
            *at = at->toCaseFolded();
        }
    }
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

bool FoldedSearch::narrows(const FoldedSearch &other) const {
    return mText.contains(other.mText);
}
