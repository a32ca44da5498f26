#pragma once

#include <QString>

// The invisible marks that reorder the text around them: "photo\u202Egnp.exe" shows as "photoexe.png". In a
// name or a link someone else wrote they make the shown text lie about what it is.
namespace BidiControls {
bool isControl(char32_t c);
bool contains(QStringView text);
QString removed(const QString &text);
// Each mark written out as its code point ("[U+202E]"), so that the text shows as it is stored.
QString shownVisibly(const QString &text);
} // namespace BidiControls
