#include "RegisterQmlTypes.hpp"

#include "QmlRegistration.hpp"
#include "RegisterPage.hpp"

void RegisterQmlTypes::registerTypes() {
    QmlRegistration::registerProcessSingleton<RegisterPage>("RegisterPageCpp");
}
