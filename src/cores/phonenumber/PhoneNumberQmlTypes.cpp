#include "PhoneNumberQmlTypes.hpp"

#include "PhoneNumberProxy.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void PhoneNumberQmlTypes::registerTypes() {
    QmlRegistration::registerType<PhoneNumberProxy>("PhoneNumberProxy");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(PhoneNumberQmlTypes::registerTypes);
} // namespace
