/*
 * Reads and reshapes address texts with string and pattern operations alone; the functions are
 * independent of each other and keep no data between calls.
 */
#include "AddressTexts.hpp"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QVariantMap>

namespace AddressTexts {

QString username(const QString &address) {
    QString username = address;
    if (username.startsWith(QLatin1String("sip:")))
        username.remove(QStringLiteral("sip:"));
    // The last "@" ends the user part: "a@b@host" gives "a@b". Without one the whole text is the
    // name.
    const qsizetype at = username.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? username : username.left(at);
}

bool isUsername(const QString &text) {
    // Matches "bob", "sip:bob" and "<sip:bob>"; an "@", a space or an empty text does not match.
    static const QRegularExpression Username(QStringLiteral("^(<?sips?:)?[a-zA-Z0-9+_.\\-]+>?$"));
    return Username.match(text).hasMatch();
}

QString readable(const QString &address) {
    if (!address.contains(QLatin1Char('%')))
        return address;
    const QByteArray text = address.toUtf8();
    QByteArray decoded;
    decoded.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        bool isHex = false;
        // "%C3" is 0xC3, at least 0x80, so it becomes one byte and its two digits are skipped.
        // "%40" is 0x40, so the "%" is copied and "40" follows as plain characters.
        const int value = at + 2 < text.size() && text[at] == '%' ? text.mid(at + 1, 2).toInt(&isHex, 16) : 0;
        if (isHex && value >= 0x80) {
            decoded.append(static_cast<char>(value));
            at += 2;
        } else {
            decoded.append(text[at]);
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString result = utf8.decode(decoded);
    // Bytes that are not UTF-8, such as the one from "%FF", give back the address as it came.
    return utf8.hasError() ? address : result;
}

QString addressToDisplay(const QVariantList &addressList, const QString &filter, const QString &defaultAddress) {
    if (filter.isEmpty())
        return defaultAddress;
    for (const auto &entry : addressList) {
        const QString address = entry.toMap().value(QStringLiteral("address")).toString();
        if (address.contains(filter))
            return address;
    }
    return defaultAddress;
}

} // namespace AddressTexts
