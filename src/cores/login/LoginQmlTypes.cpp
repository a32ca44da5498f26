/*
 * Registers the sign-in singleton with QML, through a function handed to the type registry at
 * static initialisation.
 */
#include "LoginQmlTypes.hpp"

#include "LoginPage.hpp"
#include "QmlRegistration.hpp"
#include "QmlTypeRegistry.hpp"

void LoginQmlTypes::registerTypes() {
    QmlRegistration::registerProcessSingleton<LoginPage>("LoginPageCpp");
}

namespace {
[[maybe_unused]] const bool registered = QmlTypeRegistry::add(LoginQmlTypes::registerTypes);
} // namespace
