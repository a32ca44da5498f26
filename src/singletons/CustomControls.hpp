#pragma once

#include "tools/FocusHelper.hpp"

#include <QQmlEngine>

// The controls' focus helper, with its attached properties, in a module of its own.
struct FocusHelperForeign {
    Q_GADGET
    QML_FOREIGN(FocusHelper)
    QML_NAMED_ELEMENT(FocusHelper)
    QML_ATTACHED(FocusHelperAttached)
};

// Described in this module too, so that the tools know the attached properties where the module is imported.
struct FocusHelperAttachedForeign {
    Q_GADGET
    QML_FOREIGN(FocusHelperAttached)
    QML_ANONYMOUS
};
