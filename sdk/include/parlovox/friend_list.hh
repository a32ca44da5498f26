#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace parlovox {

class Address;
class Friend;

namespace friends {
class ContactStore;
struct FriendListAccess;
} // namespace friends

// A named list of friends. A list added to the core keeps its friends in the engine's database.
class FriendList : public std::enable_shared_from_this<FriendList> {
public:
    enum class Type : int { CardDAV = 0, Default = 1, ApplicationCache = 2 };
    enum class Status : int { OK = 0, NonExistentFriend = 1, InvalidFriend = 2 };

    FriendList();
    ~FriendList();
    FriendList(const FriendList &) = delete;
    FriendList &operator=(const FriendList &) = delete;

    std::list<std::shared_ptr<Friend>> getFriends() const { return mFriends; }
    // InvalidFriend for null or for a friend already in a list.
    Status addFriend(std::shared_ptr<Friend> contact);
    Status removeFriend(std::shared_ptr<Friend> contact);
    // Any address of a friend, weakly equal to the given one.
    std::shared_ptr<Friend> findFriendByAddress(std::shared_ptr<const Address> address) const;

    std::string getDisplayName() const { return mDisplayName; }
    void setDisplayName(const std::string &name);
    Type getType() const { return mType; }
    void setType(Type type);

private:
    friend struct friends::FriendListAccess;

    std::string mDisplayName;
    Type mType = Type::Default;
    std::list<std::shared_ptr<Friend>> mFriends;
    // Set while the list belongs to a core.
    std::weak_ptr<friends::ContactStore> mStore;
    std::int64_t mStorageId = 0;
};

} // namespace parlovox
