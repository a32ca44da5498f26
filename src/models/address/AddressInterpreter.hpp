#pragma once

#include <QString>

#include <memory>

namespace parlovox {
class Address;
} // namespace parlovox

namespace AddressInterpreter {
// The address the engine reads in what the user typed, completed with the default account's domain; null when it
// reads none. SDK thread.
std::shared_ptr<parlovox::Address> interpret(const QString &address);
} // namespace AddressInterpreter
