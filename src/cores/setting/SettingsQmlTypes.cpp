#include "SettingsQmlTypes.hpp"

#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"
#include "SettingsCore.hpp"

#include <QJSEngine>

void SettingsQmlTypes::registerTypes() {
    qmlRegisterSingletonType<SettingsCore>(QmlRegistration::Module, 1, 0, "SettingsCpp",
                                           [](QQmlEngine *, QJSEngine *) -> SettingsCore * {
                                               auto settings = SettingsCore::getInstance();
                                               QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
                                               return settings;
                                           });
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(SettingsQmlTypes::registerTypes);
} // namespace
