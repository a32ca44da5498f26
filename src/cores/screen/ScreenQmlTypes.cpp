#include "ScreenQmlTypes.hpp"

#include "QmlRegistration.hpp"
#include "ScreenList.hpp"
#include "ScreenProxy.hpp"

void ScreenQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<ScreenList>("ScreenList");
    QmlRegistration::registerType<ScreenProxy>("ScreenProxy");
}
