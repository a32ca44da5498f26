#pragma once

// The sign-in forms' back-end as QML reaches it: the singleton LoginPageCpp.
namespace LoginQmlTypes {
void registerTypes();
} // namespace LoginQmlTypes
