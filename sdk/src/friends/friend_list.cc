#include <algorithm>

#include <parlovox/address.hh>
#include <parlovox/friend_list.hh>

#include "friends/contact_store.hh"

namespace parlovox {

FriendList::FriendList() = default;
FriendList::~FriendList() = default;

FriendList::Status FriendList::addFriend(std::shared_ptr<Friend> contact) {
    if (!contact || contact->getFriendList())
        return Status::InvalidFriend;
    friends::FriendAccess::setList(*contact, shared_from_this());
    mFriends.push_back(contact);
    if (auto store = mStore.lock())
        store->saveFriend(*contact, *this);
    return Status::OK;
}

FriendList::Status FriendList::removeFriend(std::shared_ptr<Friend> contact) {
    const auto found = std::find(mFriends.begin(), mFriends.end(), contact);
    if (found == mFriends.end())
        return Status::NonExistentFriend;
    if (auto store = mStore.lock())
        store->deleteFriend(*contact);
    friends::FriendAccess::setList(*contact, nullptr);
    mFriends.erase(found);
    return Status::OK;
}

std::shared_ptr<Friend> FriendList::findFriendByAddress(std::shared_ptr<const Address> address) const {
    for (const auto &contact : mFriends)
        if (contact->hasAddress(address))
            return contact;
    return nullptr;
}

void FriendList::setDisplayName(const std::string &name) {
    mDisplayName = name;
    if (auto store = mStore.lock())
        store->saveList(*this);
}

void FriendList::setType(Type type) {
    mType = type;
    if (auto store = mStore.lock())
        store->saveList(*this);
}

} // namespace parlovox
