#pragma once

#include "tools/Constants.hpp"

#include <QQmlEngine>

// The interface's fixed values, one object per engine.
struct ConstantsCpp {
    Q_GADGET
    QML_FOREIGN(Constants)
    QML_NAMED_ELEMENT(ConstantsCpp)
    QML_SINGLETON

public:
    static Constants *create(QQmlEngine *engine, QJSEngine *) { return new Constants(engine); }
};
