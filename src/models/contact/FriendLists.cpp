/*
 * Finds the program's friend lists in the engine by name and creates a missing one on first use,
 * so callers get null only when there is no core.
 */
#include "FriendLists.hpp"

#include "models/core/CoreModel.hpp"

#include <parlovox/core.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

namespace FriendLists {

std::shared_ptr<parlovox::FriendList> list(const std::string &listName) {
    auto core = CoreModel::getInstanceCore();
    if (!core)
        return nullptr;
    if (auto list = core->getFriendListByName(listName))
        return list;
    auto list = core->createFriendList();
    // Name and type are set before the list is added, so the core receives it complete.
    list->setDisplayName(listName);
    if (listName == LdapListName)
        list->setType(parlovox::FriendList::Type::ApplicationCache);
    core->addFriendList(list);
    return list;
}

std::shared_ptr<parlovox::FriendList> appList() {
    return list(AppListName);
}

std::shared_ptr<parlovox::FriendList> ldapList() {
    return list(LdapListName);
}

// A null list must give false: a contact in no list would otherwise equal it.
bool contains(const std::shared_ptr<parlovox::FriendList> &friendList,
              const std::shared_ptr<parlovox::Friend> &contact) {
    // A friend belongs to one list at most, and knows which: no walk through a list of thousands.
    return friendList && contact && contact->getFriendList() == friendList;
}

} // namespace FriendLists
