#include "LoginQmlTypes.hpp"

#include "LoginPage.hpp"
#include "QmlRegistration.hpp"

void LoginQmlTypes::registerTypes() {
    QmlRegistration::registerProcessSingleton<LoginPage>("LoginPageCpp");
}
