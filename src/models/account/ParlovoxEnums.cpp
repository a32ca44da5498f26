#include "ParlovoxEnums.hpp"

#include <QMetaEnum>
#include <QMetaType>

namespace ParlovoxEnums {

RegistrationState fromSdk(parlovox::RegistrationState state) {
    return static_cast<RegistrationState>(state);
}

TransportType fromSdk(parlovox::TransportType type) {
    return static_cast<TransportType>(type);
}

parlovox::TransportType toSdk(TransportType type) {
    return static_cast<parlovox::TransportType>(type);
}

QString transportTypeToString(TransportType type) {
    switch (type) {
    case TransportType::Udp:
        return QStringLiteral("UDP");
    case TransportType::Tcp:
        return QStringLiteral("TCP");
    case TransportType::Tls:
        return QStringLiteral("TLS");
    case TransportType::Dtls:
        return QStringLiteral("DTLS");
    }
    return QString();
}

void transportTypeFromString(const QString &text, TransportType *type) {
    const QString upper = text.toUpper();
    if (upper == QLatin1String("TCP"))
        *type = TransportType::Tcp;
    else if (upper == QLatin1String("TLS"))
        *type = TransportType::Tls;
    else if (upper == QLatin1String("DTLS"))
        *type = TransportType::Dtls;
    else
        *type = TransportType::Udp;
}

TransportType transportTypeFromString(const QString &text) {
    TransportType type = TransportType::Udp;
    transportTypeFromString(text, &type);
    return type;
}

QString presenceToString(Presence presence) {
    return QString::fromLatin1(QMetaEnum::fromType<Presence>().valueToKey(static_cast<int>(presence)));
}

Presence presenceFromString(const QString &text) {
    bool ok = false;
    const int value = QMetaEnum::fromType<Presence>().keyToValue(text.toUtf8().constData(), &ok);
    return ok ? static_cast<Presence>(value) : Presence::Undefined;
}

void registerMetaTypes() {
    qRegisterMetaType<RegistrationState>();
    qRegisterMetaType<TransportType>();
    qRegisterMetaType<Presence>();
}

} // namespace ParlovoxEnums
