#pragma once

#include "tools/DesktopTools.hpp"

#include <QQmlEngine>

// The desktop session's services, one object per engine.
struct DesktopToolsCpp {
    Q_GADGET
    QML_FOREIGN(DesktopTools)
    QML_NAMED_ELEMENT(DesktopToolsCpp)
    QML_SINGLETON

public:
    static DesktopTools *create(QQmlEngine *engine, QJSEngine *) { return new DesktopTools(engine); }
};
