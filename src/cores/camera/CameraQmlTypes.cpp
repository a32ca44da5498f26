/*
 * Registers CameraGui as a QML type from a function handed to the type registry during static
 * initialisation.
 */
#include "CameraQmlTypes.hpp"

#include "CameraGui.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void CameraQmlTypes::registerTypes() {
    QmlRegistration::registerType<CameraGui>("CameraGui");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(CameraQmlTypes::registerTypes);
} // namespace
