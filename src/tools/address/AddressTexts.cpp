#include "AddressTexts.hpp"

#include <QRegularExpression>
#include <QVariantMap>

namespace AddressTexts {

QString username(const QString &address) {
    QString username = address;
    if (username.startsWith(QLatin1String("sip:")))
        username.remove(QStringLiteral("sip:"));
    const qsizetype at = username.lastIndexOf(QLatin1Char('@'));
    return at < 0 ? username : username.left(at);
}

bool isUsername(const QString &text) {
    static const QRegularExpression Username(QStringLiteral("^(<?sips?:)?[a-zA-Z0-9+_.\\-]+>?$"));
    return Username.match(text).hasMatch();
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
