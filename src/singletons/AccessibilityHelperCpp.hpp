#pragma once

#include "tools/AccessibilityHelper.hpp"

#include <QQmlEngine>

// The screen reader's helpers, one object per engine.
struct AccessibilityHelperCpp {
    Q_GADGET
    QML_FOREIGN(AccessibilityHelper)
    QML_NAMED_ELEMENT(AccessibilityHelperCpp)
    QML_SINGLETON

public:
    static AccessibilityHelper *create(QQmlEngine *engine, QJSEngine *) { return new AccessibilityHelper(engine); }
};
