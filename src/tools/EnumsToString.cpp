/*
 * Turns call enumeration values into text, one translated and the other the bare key.
 */
#include "EnumsToString.hpp"

#include <QMetaEnum>

EnumsToString::EnumsToString(QObject *parent) : QObject(parent) {}

QString EnumsToString::dirToString(ParlovoxEnums::CallDir dir) const {
    switch (dir) {
    case ParlovoxEnums::CallDir::Outgoing:
        return QObject::tr("outgoing");
    case ParlovoxEnums::CallDir::Incoming:
        return QObject::tr("incoming");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

QString EnumsToString::statusToString(ParlovoxEnums::CallStatus status) const {
    // A value without a key gives a null string.
    return QString::fromLatin1(QMetaEnum::fromType<ParlovoxEnums::CallStatus>().valueToKey(static_cast<int>(status)));
}
