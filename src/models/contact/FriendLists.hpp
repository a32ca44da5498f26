#pragma once

#include <memory>
#include <string>

namespace parlovox {
class Friend;
class FriendList;
} // namespace parlovox

// The program's own friend lists in the engine. SDK thread.
namespace FriendLists {
constexpr auto AppListName = "app_friends";
constexpr auto LdapListName = "ldap_friends";
// LDAP servers and remote CardDAV address books.
constexpr int DirectorySearchSources = 132;
constexpr int DirectorySearchMaxResults = 50;

// The list of this name, created (the LDAP one as an application cache) when the engine has none.
std::shared_ptr<parlovox::FriendList> list(const std::string &listName);
std::shared_ptr<parlovox::FriendList> appList();
std::shared_ptr<parlovox::FriendList> ldapList();
bool contains(const std::shared_ptr<parlovox::FriendList> &friendList,
              const std::shared_ptr<parlovox::Friend> &contact);
} // namespace FriendLists
