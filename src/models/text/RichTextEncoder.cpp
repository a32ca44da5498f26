/*
 * Builds the HTML in passes whose order matters. encode first cuts the plain text into links and
 * the text between them, escaping each part; it then looks for mentions in the pieces that are not
 * markup, and bolding comes last, over the finished HTML. After the first pass the text is already
 * HTML, so whatever is added later, such as a contact name, has to be escaped on its own.
 * readVisible undoes the spelling that escape produces, so the two must change together.
 */
#include "RichTextEncoder.hpp"

#include "BidiControls.hpp"
#include "UriTools.hpp"

#include <QColor>
#include <QList>

namespace {
constexpr auto LinkColor = "#4AA8FF";
constexpr QChar InvisibleSeparator(0x2063);

struct Piece {
    bool isMarkup = false;
    QString text;
};

// Both arguments go in as they are, so the caller must have escaped them.
QString anchor(const QString &target, const QString &shownText) {
    return QStringLiteral("<a style=\"color:") + RichTextEncoder::linkColorName() + QStringLiteral(";\" href=\"") +
           target + QStringLiteral("\">") + shownText + QStringLiteral("</a>");
}

// The character an entity of our escaping stands for, and the length of its spelling at `at`.
std::pair<QChar, qsizetype> readVisible(const QString &text, qsizetype at) {
    static const QString EscapedLess = InvisibleSeparator + QStringLiteral("&lt;");
    static const std::pair<QLatin1StringView, QChar> Entities[] = {
        {QLatin1StringView("&amp;"), QLatin1Char('&')},   {QLatin1StringView("&lt;"), QLatin1Char('<')},
        {QLatin1StringView("&gt;"), QLatin1Char('>')},    {QLatin1StringView("&quot;"), QLatin1Char('"')},
        {QLatin1StringView("&apos;"), QLatin1Char('\'')},
    };
    const QStringView rest = QStringView(text).mid(at);
    // The separator and the entity count as one shown character, five code units long, since
    // escape writes them together for each '<'.
    if (rest.startsWith(EscapedLess))
        return {QLatin1Char('<'), EscapedLess.size()};
    if (rest.startsWith(QLatin1Char('&'))) {
        for (const auto &[spelling, character] : Entities)
            if (rest.startsWith(spelling))
                return {character, spelling.size()};
    }
    // An ampersand that starts no known entity ends up here and counts as itself.
    return {text.at(at), 1};
}
} // namespace

QString RichTextEncoder::linkColorName() {
    return QColor(QString::fromLatin1(LinkColor)).name();
}

QString RichTextEncoder::escape(const QString &text) {
    QString escaped = text;
    // Ampersands go first: done after the next line, this would turn the new "&lt;" into
    // "&amp;lt;". Line feeds come after both angle brackets for the same reason, or the break tag
    // would itself be escaped.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), InvisibleSeparator + QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return escaped;
}

QString RichTextEncoder::encode(const QString &text, const QString &textPartToBold, const QVariantMap &options,
                                const MentionLookup &lookup) {
    QList<Piece> pieces;
    // noLink leaves out the web and SIP links only; the text still goes through the mention search
    // below.
    if (options.value(QStringLiteral("noLink")).toBool()) {
        pieces.append({false, escape(text)});
    } else {
        bool afterLink = false;
        for (const UriTools::Part &part : UriTools::splitUris(text)) {
            QString escaped = escape(part.text);
            if (part.matched) {
                const QString target =
                    escaped.startsWith(QLatin1String("www")) ? QStringLiteral("http://") + escaped : escaped;
                // The marks that reorder text would make the shown link lie about its address.
                pieces.append({true, anchor(target, BidiControls::removed(escaped))});
                afterLink = true;
            } else {
                // Text after a link is set off by a space unless it starts with one; a link at the
                // very end gets its space after the loop.
                if (afterLink && !escaped.startsWith(QLatin1Char(' ')))
                    escaped.prepend(QLatin1Char(' '));
                pieces.append({false, escaped});
                afterLink = false;
            }
        }
        if (afterLink)
            pieces.append({false, QStringLiteral(" ")});
    }

    QString encoded;
    for (const Piece &piece : pieces) {
        // Mentions are looked for in the text only: one inside a link's markup would break it.
        if (piece.isMarkup || !lookup) {
            encoded += piece.text;
            continue;
        }
        for (const UriTools::Part &part : UriTools::splitMentions(piece.text)) {
            // The lookup takes the name without its "@": "@bob" asks for "bob". A name nobody has
            // stays plain text.
            const std::optional<Mention> mention = part.matched ? lookup(part.text.mid(1)) : std::nullopt;
            if (!mention) {
                encoded += part.text;
                continue;
            }
            // The contact name is raw and needs escaping; part.text was escaped with its piece.
            const QString shown =
                mention->contactName ? QStringLiteral("@") + escape(*mention->contactName) : part.text;
            encoded += anchor(QStringLiteral("mention:") + escape(mention->address), shown);
        }
    }
    return textPartToBold.isEmpty() ? encoded : boldPart(encoded, textPartToBold);
}

QString RichTextEncoder::boldPart(const QString &richText, const QString &part) {
    if (part.isEmpty())
        return richText;
    const QString bold = QStringLiteral("<b>") + escape(part) + QStringLiteral("</b>");
    QString result;
    qsizetype at = 0;
    while (at < richText.size()) {
        if (richText.at(at) == QLatin1Char('<')) {
            const qsizetype close = richText.indexOf(QLatin1Char('>'), at);
            // A tag that never closes is copied through to the end of the text.
            const qsizetype end = close < 0 ? richText.size() : close + 1;
            result += QStringView(richText).mid(at, end - at);
            at = end;
            continue;
        }
        // One run of text up to the next tag, read as it shows, with where each shown character starts.
        QString visible;
        QList<qsizetype> starts;
        qsizetype runEnd = at;
        // A tag ends the run, so a part that spans one is not found.
        while (runEnd < richText.size() && richText.at(runEnd) != QLatin1Char('<')) {
            const auto [character, length] = readVisible(richText, runEnd);
            visible += character;
            starts.append(runEnd);
            runEnd += length;
        }
        // The extra entry is the end of the run, read through starts[copied] when a match ends on
        // the last shown character. For "a&amp;b" the shown text is "a&b" and starts holds 0, 1,
        // 6, 7: a match on "&" copies "a", adds the bold text and goes on at 6.
        starts.append(runEnd);
        qsizetype copied = 0; // in shown characters
        for (qsizetype found = visible.indexOf(part, 0, Qt::CaseInsensitive); found >= 0;
             found = visible.indexOf(part, copied, Qt::CaseInsensitive)) {
            result += QStringView(richText).mid(starts[copied], starts[found] - starts[copied]);
            result += bold;
            // Matches do not overlap: "aa" in "aaa" is found once and the last "a" is copied. As
            // part is not empty, each round moves forward.
            copied = found + part.size();
        }
        result += QStringView(richText).mid(starts[copied], runEnd - starts[copied]);
        at = runEnd;
    }
    return result;
}
