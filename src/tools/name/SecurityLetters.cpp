#include "SecurityLetters.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QRandomGenerator>

namespace {
constexpr auto SecurityAlphabetId = "call_zrtp_token_verification_possible_characters";
constexpr auto EnglishSecurityAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
} // namespace

QStringList SecurityLetters::generate(int arraySize, int correctIndex, const QString &correctCode) {
    QString alphabet = QCoreApplication::translate("Utils", SecurityAlphabetId);
    // An interface language without the entry would otherwise draw from the letters of its id.
    if (alphabet == QLatin1String(SecurityAlphabetId))
        alphabet = QString::fromLatin1(EnglishSecurityAlphabet);
    const qsizetype symbols = alphabet.size();
    const bool hasCorrect = correctIndex >= 0 && correctIndex < arraySize;
    const bool correctIsDrawable =
        correctCode.size() == 2 && alphabet.contains(correctCode.at(0)) && alphabet.contains(correctCode.at(1));
    const qsizetype drawable = symbols * symbols - (correctIsDrawable ? 1 : 0);
    const qsizetype toDraw = qMax(0, arraySize) - (hasCorrect ? 1 : 0);
    if (toDraw > drawable) {
        qWarning().noquote() << QStringLiteral("[Utils]: %1 security codes asked, only %2 distinct ones exist")
                                    .arg(toDraw)
                                    .arg(drawable);
        return QStringList();
    }

    QStringList codes;
    auto *random = QRandomGenerator::global();
    for (int index = 0; index < arraySize; ++index) {
        if (index == correctIndex) {
            codes.append(correctCode);
            continue;
        }
        QString code;
        do {
            code = QString(alphabet.at(random->bounded(symbols))) + alphabet.at(random->bounded(symbols));
        } while (codes.contains(code) || code == correctCode);
        codes.append(code);
    }
    return codes;
}
