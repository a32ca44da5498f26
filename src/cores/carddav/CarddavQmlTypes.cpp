#include "CarddavQmlTypes.hpp"

#include "CarddavGui.hpp"
#include "CarddavProxy.hpp"
#include "QmlRegistration.hpp"

void CarddavQmlTypes::registerTypes() {
    QmlRegistration::registerType<CarddavGui>("CarddavGui");
    QmlRegistration::registerType<CarddavProxy>("CarddavProxy");
}
