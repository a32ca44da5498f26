#pragma once

#include <QString>

#include <memory>

namespace parlovox {
class Address;
class Friend;
} // namespace parlovox

// The contact of an address and the name to show for it. SDK thread.
namespace ContactFinder {
// Through the caches, then the core; an address found nowhere starts its one directory search and gives null.
std::shared_ptr<parlovox::Friend> findFriend(const std::shared_ptr<const parlovox::Address> &address);
std::shared_ptr<parlovox::Friend> findFriend(const QString &address);
// The contact's name, the address's display name, its account's, its user part, or the address itself.
QString displayName(const std::shared_ptr<const parlovox::Address> &address);
// The same with each word capitalized; the text itself when no name is found.
QString displayName(const QString &address);
} // namespace ContactFinder
