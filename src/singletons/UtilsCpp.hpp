#pragma once

#include "tools/Utils.hpp"

#include <QQmlEngine>

// The script helpers of one engine, ended with it.
struct UtilsCpp {
    Q_GADGET
    QML_FOREIGN(Utils)
    QML_NAMED_ELEMENT(UtilsCpp)
    QML_SINGLETON

public:
    static Utils *create(QQmlEngine *engine, QJSEngine *) { return new Utils(engine); }
};
