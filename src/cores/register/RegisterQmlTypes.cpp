#include "RegisterQmlTypes.hpp"

#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"
#include "RegisterPage.hpp"

void RegisterQmlTypes::registerTypes() {
    QmlRegistration::registerProcessSingleton<RegisterPage>("RegisterPageCpp");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(RegisterQmlTypes::registerTypes);
} // namespace
