/*
 * Makes the conference and participant types known to QML, each under the name of its class. The
 * function is not called directly here: a static initialiser hands it to the type registry.
 */
#include "ConferenceQmlTypes.hpp"

// The participant proxies follow a call; their inline getters need its full type.
#include "QmlTypeRegistry.hpp"
#include "cores/call/CallGui.hpp"

#include "ConferenceCore.hpp"
#include "ConferenceGui.hpp"
#include "ParticipantCore.hpp"
#include "ParticipantDeviceCore.hpp"
#include "ParticipantDeviceGui.hpp"
#include "ParticipantDeviceProxy.hpp"
#include "ParticipantGui.hpp"
#include "ParticipantInfoProxy.hpp"
#include "ParticipantProxy.hpp"
#include "QmlRegistration.hpp"

void ConferenceQmlTypes::registerTypes() {
    // QML can only receive the types registered as uncreatable, from properties or C++ calls; the
    // others it may also instantiate itself.
    QmlRegistration::registerUncreatableType<ConferenceCore>("ConferenceCore");
    QmlRegistration::registerType<ConferenceGui>("ConferenceGui");
    QmlRegistration::registerUncreatableType<ParticipantDeviceCore>("ParticipantDeviceCore");
    QmlRegistration::registerUncreatableType<ParticipantDeviceGui>("ParticipantDeviceGui");
    QmlRegistration::registerUncreatableType<ParticipantCore>("ParticipantCore");
    QmlRegistration::registerType<ParticipantGui>("ParticipantGui");
    QmlRegistration::registerType<ParticipantDeviceProxy>("ParticipantDeviceProxy");
    QmlRegistration::registerType<ParticipantProxy>("ParticipantProxy");
    QmlRegistration::registerType<ParticipantInfoProxy>("ParticipantInfoProxy");
}

namespace {
// The constant exists for its initialiser, which adds the function during static initialisation;
// nothing reads the value.
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(ConferenceQmlTypes::registerTypes);
} // namespace
