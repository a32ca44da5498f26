#include "SoundQmlTypes.hpp"

#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"
#include "SoundPlayerGui.hpp"

void SoundQmlTypes::registerTypes() {
    QmlRegistration::registerType<SoundPlayerGui>("SoundPlayerGui");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(SoundQmlTypes::registerTypes);
} // namespace
