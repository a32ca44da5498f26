#include "ScreenQmlTypes.hpp"

#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"
#include "ScreenList.hpp"
#include "ScreenProxy.hpp"

void ScreenQmlTypes::registerTypes() {
    QmlRegistration::registerUncreatableType<ScreenList>("ScreenList");
    QmlRegistration::registerType<ScreenProxy>("ScreenProxy");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(ScreenQmlTypes::registerTypes);
} // namespace
