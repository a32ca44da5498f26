/*
 * Composes the link expression from small named pieces, compiles it and the mention expression
 * into one shared object, and cuts texts with them. splitUris and splitMentions differ only in the
 * expression they hand to split, which does the cutting and keeps the unmatched text as well.
 */
#include "UriTools.hpp"

#include <QStringList>

namespace {
constexpr auto ExpressionOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// The brackets make a quantifier added by the caller apply to the whole choice: "a" and "b"
// followed by "*" give "(?:a|b)*". They capture nothing.
QString group(const QStringList &items) {
    return QStringLiteral("(?:") + items.join(QLatin1Char('|')) + QLatin1Char(')');
}

// Composed from the grammar of RFC 3986 and RFC 3987, with "www." accepted in place of a scheme.
QString composeLinkPattern() {
    const QString ucschar = group({
        QStringLiteral("[\\x{00A0}-\\x{D7FF}]"),
        QStringLiteral("[\\x{F900}-\\x{FDCF}]"),
        QStringLiteral("[\\x{FDF0}-\\x{FFEF}]"),
        QStringLiteral("[\\x{10000}-\\x{1FFFD}]"),
        QStringLiteral("[\\x{20000}-\\x{2FFFD}]"),
        QStringLiteral("[\\x{30000}-\\x{3FFFD}]"),
        QStringLiteral("[\\x{40000}-\\x{4FFFD}]"),
        QStringLiteral("[\\x{50000}-\\x{5FFFD}]"),
        QStringLiteral("[\\x{60000}-\\x{6FFFD}]"),
        QStringLiteral("[\\x{70000}-\\x{7FFFD}]"),
        QStringLiteral("[\\x{80000}-\\x{8FFFD}]"),
        QStringLiteral("[\\x{90000}-\\x{9FFFD}]"),
        QStringLiteral("[\\x{A0000}-\\x{AFFFD}]"),
        QStringLiteral("[\\x{B0000}-\\x{BFFFD}]"),
        QStringLiteral("[\\x{C0000}-\\x{CFFFD}]"),
        QStringLiteral("[\\x{D0000}-\\x{DFFFD}]"),
        QStringLiteral("[\\x{E1000}-\\x{EFFFD}]"),
    });
    // Private-use characters are accepted in the query part only.
    const QString iprivate = group({
        QStringLiteral("[\\x{E000}-\\x{F8FF}]"),
        QStringLiteral("[\\x{F0000}-\\x{FFFFD}]"),
        QStringLiteral("[\\x{100000}-\\x{10FFFD}]"),
    });
    const QString unreserved = QStringLiteral("[\\w\\._~\\-]");
    // Atomic: a letter matches both items, and trying it again as the other one cannot change a match, only
    // make a failed attempt (userinfo without "@") retry every split of a long run, exponentially.
    const QString iunreserved = QStringLiteral("(?>") + unreserved + QLatin1Char('|') + ucschar + QLatin1Char(')');
    const QString pctEncoded = QStringLiteral("%[A-Fa-f\\d]{2}");
    const QString subDelims = QStringLiteral("[!$&'()*+,;=]");
    const QString ipchar = group({iunreserved, pctEncoded, subDelims, QStringLiteral("[:@]")});
    // Leaves out "@", which the authority form puts after it as the separator.
    const QString iuserinfo = group({iunreserved, pctEncoded, subDelims, QStringLiteral(":")}) + QLatin1Char('*');
    const QString ihost = group({iunreserved, pctEncoded, subDelims}) + QLatin1Char('*');
    const QString port = QStringLiteral("\\d*");
    const QString isegment = ipchar + QLatin1Char('*');
    const QString isegmentNz = ipchar + QLatin1Char('+');
    const QString segments = group({QStringLiteral("/") + isegment}) + QLatin1Char('*');

    const QString authorityForm = QStringLiteral("//") + group({iuserinfo + QStringLiteral("@")}) + QLatin1Char('?') +
                                  ihost + group({QStringLiteral(":") + port}) + QLatin1Char('?') + segments;
    const QString absolutePathForm = QStringLiteral("/") + group({isegmentNz + segments}) + QLatin1Char('?');
    const QString rootlessPathForm = isegmentNz + segments;
    const QString start = group({QStringLiteral("[a-zA-Z][\\w+\\.\\-]*:"), QStringLiteral("www\\.")});
    const QString iquery =
        group({QStringLiteral("\\?") + group({ipchar, iprivate, QStringLiteral("[/?]")}) + QLatin1Char('*')}) +
        QLatin1Char('?');
    const QString ifragment =
        group({QStringLiteral("#") + group({ipchar, QStringLiteral("[/?]")}) + QLatin1Char('*')}) + QLatin1Char('?');

    return start + group({authorityForm, absolutePathForm, rootlessPathForm}) + iquery + ifragment;
}

// Compiled once, at static initialisation, and then only read. Static initialisers in other source
// files must not rely on it, since their order is not fixed.
const UriTools gUriTools;
} // namespace

UriTools::UriTools() {
    buildRegularExpressions();
}

void UriTools::buildRegularExpressions() {
    mLinkExpression = QRegularExpression(composeLinkPattern(), ExpressionOptions);
    // The character before "@" is not looked at: "a@bob" gives "a" and "@bob", and it is for the
    // caller to decide whether "bob" is somebody.
    mMentionExpression = QRegularExpression(QStringLiteral("@[A-Za-z0-9._-]+"), ExpressionOptions);
}

QList<UriTools::Part> UriTools::split(const QString &text, QRegularExpression expression) {
    QList<Part> parts;
    qsizetype offset = 0;
    // The test stands at the end so that an empty text still gives one unmatched, empty part. A
    // text that ends with a match gets no empty part after it.
    do {
        const QRegularExpressionMatch match = expression.match(text, offset);
        // An empty match could not advance; neither expression can give one.
        if (!match.hasMatch() || match.capturedLength() == 0) {
            parts.append({false, text.mid(offset)});
            break;
        }
        if (match.capturedStart() > offset)
            parts.append({false, text.mid(offset, match.capturedStart() - offset)});
        parts.append({true, match.captured()});
        offset = match.capturedEnd();
    } while (offset < text.size());
    return parts;
}

QList<UriTools::Part> UriTools::splitUris(const QString &text) {
    return split(text, gUriTools.mLinkExpression);
}

QList<UriTools::Part> UriTools::splitMentions(const QString &text) {
    return split(text, gUriTools.mMentionExpression);
}

QRegularExpression UriTools::getLinkExpression() {
    return gUriTools.mLinkExpression;
}

QRegularExpression UriTools::getMentionExpression() {
    return gUriTools.mMentionExpression;
}
