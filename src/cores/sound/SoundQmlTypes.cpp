#include "SoundQmlTypes.hpp"

#include "QmlRegistration.hpp"
#include "SoundPlayerGui.hpp"

void SoundQmlTypes::registerTypes() {
    QmlRegistration::registerType<SoundPlayerGui>("SoundPlayerGui");
}
