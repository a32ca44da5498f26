/*
 * Registers the address book handle and the sorted list as QML types, from a function given to the
 * type registry during static initialisation.
 */
#include "CarddavQmlTypes.hpp"

#include "CarddavGui.hpp"
#include "CarddavProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void CarddavQmlTypes::registerTypes() {
    QmlRegistration::registerType<CarddavGui>("CarddavGui");
    QmlRegistration::registerType<CarddavProxy>("CarddavProxy");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(CarddavQmlTypes::registerTypes);
} // namespace
