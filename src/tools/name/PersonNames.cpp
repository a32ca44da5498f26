#include "PersonNames.hpp"

#include "tools/text/Emoji.hpp"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace {
// A character outside the Basic Multilingual Plane stays whole.
QString firstCodepoint(const QString &text) {
    if (text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        return text.left(2);
    return text.left(1);
}
} // namespace

namespace PersonNames {

QString initials(const QString &username, int letterCount) {
    if (username.isEmpty())
        return QString();
    static const QRegularExpression Separators(QStringLiteral("[\\s\\.]+"));
    const QStringList parts = username.split(Separators, Qt::KeepEmptyParts);
    QStringList initials;
    qsizetype index = 0;
    while (index < parts.size() && parts.at(index).isEmpty())
        ++index;
    if (index == parts.size())
        return QString();
    initials.append(firstCodepoint(parts.at(index)));
    if (Emoji::isEmoji(username.toUcs4().value(0)))
        return initials.first();
    if (letterCount > 1 && parts.size() > 1) {
        for (++index; index < parts.size(); ++index) {
            if (!parts.at(index).isEmpty()) {
                initials.append(firstCodepoint(parts.at(index)));
                break;
            }
        }
    }
    return QLocale().toUpper(initials.join(QString()));
}

QString givenName(const QString &fullName) {
    if (fullName.isEmpty())
        return QString();
    return fullName.split(QLatin1Char(' '), Qt::KeepEmptyParts).first();
}

QString familyName(const QString &fullName) {
    if (fullName.isEmpty())
        return QString();
    QStringList parts = fullName.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    parts.removeFirst();
    return parts.join(QLatin1Char(' '));
}

} // namespace PersonNames
