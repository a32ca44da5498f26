#pragma once

#include <QString>

#include <memory>

namespace parlovox {
class Address;
}

// A text that two addresses share exactly when Address::weakEqual holds between them (same user, host in any
// case, same port with a scheme's default port counting as none). Lets GUI-thread lists match correspondents
// without calling into the engine. SDK thread.
namespace AddressKey {
QString of(const std::shared_ptr<const parlovox::Address> &address);
}
