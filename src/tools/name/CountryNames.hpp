#pragma once

#include <QLocale>
#include <QString>

namespace CountryNames {
// The country's name in the interface's language; Qt's English name when the language has none.
QString name(QLocale::Territory territory);
} // namespace CountryNames
