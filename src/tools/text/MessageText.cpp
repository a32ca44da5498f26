#include "MessageText.hpp"

#include "Emoji.hpp"

#include <QStringList>
#include <QTextBoundaryFinder>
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

QString shownPart(const QString &text, int budget) {
    // Most texts are far below the budget even at the emoji's cost.
    if (text.size() * EmojiCost <= budget)
        return text;
    int cost = 0;
    qsizetype end = 0;
    // Every code unit costs at least one, so the cut lies within the first `budget` of them; the finder reads only
    // those and a margin, for the boundaries there to be those of the whole text.
    const QString start = text.left(budget + 32);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, start);
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        for (const char32_t c : QStringView(start).mid(end, next - end).toUcs4())
            cost += Emoji::isEmoji(c) || c > 0xffff ? EmojiCost : 1;
        if (cost > budget)
            return text.left(end) + QChar(0x2026);
        end = next;
    }
    return text;
}

} // namespace MessageText
