/*
 * Makes the interface's C++ helpers known to QML, as creatable items, as singletons built by a
 * callback, or as a type that can only be named. The names and versions given here are what QML
 * imports rely on, so changing one breaks the QML that uses it. The registration function is not
 * called in this code but handed to QmlTypeRegistry by a static initialiser.
 */
#include "ToolQmlTypes.hpp"

#include <QQmlEngine>

#include "AccessibilityHelper.hpp"
#include "Constants.hpp"
#include "DashRectangle.hpp"
#include "DesktopTools.hpp"
#include "EnumsToString.hpp"
#include "FPSCounter.hpp"
#include "FocusHelper.hpp"
#include "NumericPadKeys.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"
#include "RequestDialog.hpp"
#include "RoundedFill.hpp"
#include "ScaledAnimatedImage.hpp"
#include "Utils.hpp"
#include "controls/ControlHelpers.hpp"
#include "models/tool/ParlovoxEnums.hpp"
#include "text/TextPressRelay.hpp"

void ToolQmlTypes::registerTypes() {
    // QML can name this type, for instance for a property, but cannot create one; instances come
    // from C++.
    QmlRegistration::registerUncreatableType<RequestDialog>("RequestDialog");
    QmlRegistration::registerType<DashRectangle>("DashRectangle");
    QmlRegistration::registerType<FPSCounter>("FPSCounter");
    QmlRegistration::registerType<RoundedFill>("RoundedFill");
    QmlRegistration::registerType<ScaledAnimatedImage>("ScaledAnimatedImage");
    QmlRegistration::registerType<TextPressRelay>("TextPressRelay");
    // The callback runs when an engine first needs the singleton, so each engine gets its own
    // instance, with that engine as its parent.
    qmlRegisterSingletonType<Utils>("UtilsCpp", 1, 0, "UtilsCpp",
                                    [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new Utils(engine); });
    qmlRegisterSingletonType<Constants>(
        "ConstantsCpp", 1, 0, "ConstantsCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new Constants(engine); });
    qmlRegisterSingletonType<DesktopTools>(
        "DesktopToolsCpp", 1, 0, "DesktopToolsCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new DesktopTools(engine); });
    qmlRegisterSingletonType<AccessibilityHelper>(
        "AccessibilityHelperCpp", 1, 0, "AccessibilityHelperCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new AccessibilityHelper(engine); });
    qmlRegisterType<FocusHelper>("CustomControls", 1, 0, "FocusHelper");
    ControlHelpers::registerTypes();
    qmlRegisterSingletonType<NumericPadKeys>(
        QmlRegistration::Module, 1, 0, "NumericPadKeys",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new NumericPadKeys(engine); });
    qmlRegisterSingletonType<EnumsToString>(
        "EnumsToStringCpp", 1, 0, "EnumsToStringCpp",
        [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new EnumsToString(engine); });
    ParlovoxEnums::registerMetaTypes();
}

namespace {
// The constant exists for its initialiser, which runs during static initialisation. Nothing reads
// the value, hence maybe_unused.
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(ToolQmlTypes::registerTypes);
} // namespace
