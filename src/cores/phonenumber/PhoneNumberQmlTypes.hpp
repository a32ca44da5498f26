#pragma once

// The phone numbers of contacts and countries as QML names them.
namespace PhoneNumberQmlTypes {
void registerTypes();
} // namespace PhoneNumberQmlTypes
