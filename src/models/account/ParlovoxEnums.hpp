#pragma once

#include <QObject>
#include <QString>

#include <parlovox/enums.hh>

// The account's share of the program's enumerations shown to QML: the values are the engine's numbers, so that a
// conversion is a cast. The rest of the enumerations joins this namespace where they are needed.
namespace ParlovoxEnums {
Q_NAMESPACE

enum class Presence { Undefined = 0, Online = 1, Busy = 2, DoNotDisturb = 3, Offline = 4, Away = 5 };
Q_ENUM_NS(Presence)

enum class RegistrationState { None = 0, Progress = 1, Ok = 2, Cleared = 3, Failed = 4, Refreshing = 5 };
Q_ENUM_NS(RegistrationState)

enum class TransportType { Dtls = 3, Tcp = 1, Tls = 2, Udp = 0 };
Q_ENUM_NS(TransportType)

RegistrationState fromSdk(parlovox::RegistrationState state);
TransportType fromSdk(parlovox::TransportType type);
parlovox::TransportType toSdk(TransportType type);

// "UDP", "TCP", "TLS", "DTLS"; empty for any other value.
QString transportTypeToString(TransportType type);
// Compared in upper case; anything else is UDP.
void transportTypeFromString(const QString &text, TransportType *type);
TransportType transportTypeFromString(const QString &text);

// The enumerator's key ("Online"); empty for an unknown value.
QString presenceToString(Presence presence);
// The exact key; anything else is Undefined.
Presence presenceFromString(const QString &text);

void registerMetaTypes();
} // namespace ParlovoxEnums
