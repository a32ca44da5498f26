/*
 * Tests each UTF-16 code unit against one fixed set of marks, which the search, the removal and
 * the spelled-out form all share.
 */
#include "BidiControls.hpp"

namespace BidiControls {

bool isControl(char32_t c) {
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

bool contains(QStringView text) {
    // Every mark lies in the basic plane, so code units suffice.
    for (const QChar c : text)
        if (isControl(c.unicode()))
            return true;
    return false;
}

QString removed(const QString &text) {
    QString kept = text;
    kept.removeIf([](QChar c) { return isControl(c.unicode()); });
    return kept;
}

QString shownVisibly(const QString &text) {
    QString shown;
    for (const QChar c : text) {
        // Four hex digits, padded and in capitals: U+061C is written "[U+061C]", where the bare
        // number would give "61c".
        if (isControl(c.unicode()))
            shown += QStringLiteral("[U+%1]").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

} // namespace BidiControls
