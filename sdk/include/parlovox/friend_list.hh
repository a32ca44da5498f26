#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include <parlovox/listener.hh>

namespace parlovox {

class Address;
class Core;
class Friend;
class FriendListListener;

namespace friends {
class ContactStore;
struct FriendListAccess;
} // namespace friends

// A named list of friends. A list added to the core keeps its friends in the engine's database unless its storage
// is turned off. A CardDAV list mirrors an address book on a server: its local changes wait for the next
// synchronisation, which pushes them and then pulls the server's.
class FriendList : public std::enable_shared_from_this<FriendList> {
public:
    enum class Type : int { CardDAV = 0, Default = 1, ApplicationCache = 2 };
    enum class Status : int { OK = 0, NonExistentFriend = 1, InvalidFriend = 2 };
    enum class SyncStatus : int { Started = 0, Successful = 1, Failure = 2 };

    FriendList();
    ~FriendList();
    FriendList(const FriendList &) = delete;
    FriendList &operator=(const FriendList &) = delete;

    std::list<std::shared_ptr<Friend>> getFriends() const { return mFriends; }
    // InvalidFriend for null or for a friend already in a list.
    Status addFriend(std::shared_ptr<Friend> contact);
    // A friend of an address book whose card the server holds stays in the list until a synchronisation has the
    // server take the card's deletion (onContactDeleted); a deletion the server refuses leaves it there.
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
    // The address book's collection, or any address of the server from which it can be discovered.
    std::string getUri() const { return mUri; }
    void setUri(const std::string &uri);
    // On by default; a list added to the core without it lives in memory only.
    void enableDatabaseStorage(bool enabled);
    bool databaseStorageEnabled() const { return mDatabaseStorage; }

    // CardDAV lists of a core: pushes the local changes, then pulls the server's. Started, then Successful or
    // Failure with a message for the user, through onSyncStatusChanged.
    void synchronizeFriendsFromServer();

    // Whether the presence of its friends is watched (when the core's friend-list subscriptions are on); on by
    // default.
    void enableSubscriptions(bool enabled);
    bool subscriptionsEnabled() const { return mSubscriptions; }
    // Subscribes to friends added or given addresses since, and ends subscriptions no longer wanted.
    void updateSubscriptions();

    void addListener(std::shared_ptr<FriendListListener> listener);
    void removeListener(std::shared_ptr<FriendListListener> listener);

private:
    friend struct friends::FriendListAccess;

    std::string mDisplayName;
    Type mType = Type::Default;
    std::list<std::shared_ptr<Friend>> mFriends;
    // Set while the list belongs to a core.
    std::weak_ptr<friends::ContactStore> mStore;
    std::weak_ptr<Core> mCore;
    std::int64_t mStorageId = 0;
    std::string mUri;
    bool mDatabaseStorage = true;
    bool mSubscriptions = true;
    std::list<std::shared_ptr<FriendListListener>> mListeners;
    struct PendingDeletion {
        std::string href;
        std::string etag;
    };
    // Cards removed here that the server still has; a friend with one of these cards waits in the list.
    std::list<PendingDeletion> mPendingDeletions;
};

class FriendListListener : public Listener {
public:
    // A synchronisation brought a friend the list did not have.
    virtual void onContactCreated(const std::shared_ptr<FriendList> &list, const std::shared_ptr<Friend> &contact) {
        (void)list, (void)contact;
    }
    // A synchronisation removed a friend: deleted on the server, or deleted here and taken by the server.
    virtual void onContactDeleted(const std::shared_ptr<FriendList> &list, const std::shared_ptr<Friend> &contact) {
        (void)list, (void)contact;
    }
    // A synchronisation changed a friend in place, or the server refused its deletion: both arguments are the
    // same object.
    virtual void onContactUpdated(const std::shared_ptr<FriendList> &list, const std::shared_ptr<Friend> &newFriend,
                                  const std::shared_ptr<Friend> &oldFriend) {
        (void)list, (void)newFriend, (void)oldFriend;
    }
    virtual void onSyncStatusChanged(const std::shared_ptr<FriendList> &list, FriendList::SyncStatus status,
                                     const std::string &message) {
        (void)list, (void)status, (void)message;
    }
    virtual void onPresenceReceived(const std::shared_ptr<FriendList> &list,
                                    const std::list<std::shared_ptr<Friend>> &friends) {
        (void)list, (void)friends;
    }
    virtual void onNewSipAddressDiscovered(const std::shared_ptr<FriendList> &list,
                                           const std::shared_ptr<Friend> &contact, const std::string &sipUri) {
        (void)list, (void)contact, (void)sipUri;
    }
};

} // namespace parlovox
