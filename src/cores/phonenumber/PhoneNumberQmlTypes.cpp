#include "PhoneNumberQmlTypes.hpp"

#include "PhoneNumberProxy.hpp"
#include "QmlRegistration.hpp"

void PhoneNumberQmlTypes::registerTypes() {
    QmlRegistration::registerType<PhoneNumberProxy>("PhoneNumberProxy");
}
