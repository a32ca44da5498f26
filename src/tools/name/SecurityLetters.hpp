#pragma once

#include <QString>
#include <QStringList>

namespace SecurityLetters {
// arraySize distinct two-letter codes of the interface language's alphabet, the correct one at correctIndex and
// none other equal to it; empty when there are not that many distinct codes.
QStringList generate(int arraySize, int correctIndex, const QString &correctCode);
} // namespace SecurityLetters
