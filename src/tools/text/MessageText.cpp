#include "MessageText.hpp"

#include <QStringList>
#include <QUrl>

namespace MessageText {

QString boldTextPart(const QString &text, const QString &part) {
    if (part.isEmpty() || !text.contains(part, Qt::CaseInsensitive))
        return text.toHtmlEscaped();
    QStringList pieces = text.split(part, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    for (QString &piece : pieces)
        piece = piece.toHtmlEscaped();
    return pieces.join(QStringLiteral("<b>") + part.toHtmlEscaped() + QStringLiteral("</b>"));
}

bool isEmptyMessage(const QString &message) {
    return message.trimmed().isEmpty();
}

bool isInteger(const QString &text) {
    static const QRegularExpression Digits(QRegularExpression::anchoredPattern(QStringLiteral("\\d+")));
    return Digits.match(text).hasMatch();
}

bool isValidUrl(const QString &url) {
    return QUrl(url, QUrl::TolerantMode).isValid();
}

bool matchesFormat(const QString &toMatch, const QRegularExpression &regExp) {
    return regExp.isValid() && regExp.match(toMatch).hasMatch();
}

} // namespace MessageText
