#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace parlovox {

class Address;
class Core;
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
    // The friend holding exactly this number.
    std::shared_ptr<Friend> findFriendByPhoneNumber(const std::string &number) const;

    // Adds every well-formed card of a vCard 4.0 or 3.0 text as a friend; a card whose UID a friend of the list
    // already has updates that friend. Malformed cards are skipped with a log line. The number of cards taken.
    int importFriendsFromVcard4Buffer(const std::string &text);
    // The same from a file; -1 when it cannot be read.
    int importFriendsFromVcard4File(const std::string &path);
    // Every friend as one vCard 4.0 text.
    std::string exportFriendsAsVcard4Buffer() const;
    // 0, or -1 when the file cannot be written.
    int exportFriendsAsVcard4File(const std::string &path) const;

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
    std::weak_ptr<Core> mCore;
    std::int64_t mStorageId = 0;
};

} // namespace parlovox
