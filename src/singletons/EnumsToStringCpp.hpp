#pragma once

#include "tools/EnumsToString.hpp"

#include <QQmlEngine>

// The texts of the engine's states, one object per engine.
struct EnumsToStringCpp {
    Q_GADGET
    QML_FOREIGN(EnumsToString)
    QML_NAMED_ELEMENT(EnumsToStringCpp)
    QML_SINGLETON

public:
    static EnumsToString *create(QQmlEngine *engine, QJSEngine *) { return new EnumsToString(engine); }
};
