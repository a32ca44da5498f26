/*
 * Registers three singletons in version 1.0 of the Parlovox QML module, each through a factory
 * that builds it on the engine's demand with that engine as parent. Call it before loading QML
 * that uses these names.
 */
#include "ControlHelpers.hpp"

#include "MovableAreaGeometry.hpp"
#include "PopupPlacement.hpp"
#include "TextWidth.hpp"

#include <QQmlEngine>

void ControlHelpers::registerTypes() {
    qmlRegisterSingletonType<PopupPlacement>(
        "Parlovox", 1, 0, "PopupPlacementCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new PopupPlacement(engine); });
    qmlRegisterSingletonType<MovableAreaGeometry>(
        "Parlovox", 1, 0, "MovableAreaGeometryCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new MovableAreaGeometry(engine); });
    qmlRegisterSingletonType<TextWidth>(
        "Parlovox", 1, 0, "TextWidthCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new TextWidth(engine); });
}
