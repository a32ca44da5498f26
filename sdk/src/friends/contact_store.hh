#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>

#include "storage/database.hh"

namespace parlovox::friends {

// The core's contacts: friend lists kept in the engine's database, and the remote directories the contact search
// queries. Used from the core's thread; background jobs only hand results back through post().
class ContactStore : public std::enable_shared_from_this<ContactStore> {
public:
    using Task = std::function<void()>;
    using Post = std::function<void(Task)>;

    static storage::Schema schema();

    // Reads the lists kept in the database. post hands a task to the core's thread; it must stay usable until this
    // store is destroyed.
    static std::shared_ptr<ContactStore> open(std::shared_ptr<storage::Database> db, Post post,
                                              std::weak_ptr<Core> core = {});
    // Waits for the background jobs still running.
    ~ContactStore();
    ContactStore(const ContactStore &) = delete;
    ContactStore &operator=(const ContactStore &) = delete;

    std::list<std::shared_ptr<FriendList>> lists() const { return mLists; }
    // Also writes the list and its friends; a list already in the core is left as it is.
    void addList(const std::shared_ptr<FriendList> &list);
    void removeList(const std::shared_ptr<FriendList> &list);
    std::shared_ptr<FriendList> listByName(const std::string &name) const;
    std::shared_ptr<Friend> findFriend(const std::shared_ptr<const Address> &address) const;

    std::list<std::shared_ptr<RemoteContactDirectory>> directories() const { return mDirectories; }
    void addDirectory(const std::shared_ptr<RemoteContactDirectory> &directory);
    void removeDirectory(const std::shared_ptr<RemoteContactDirectory> &directory);

    // Runs job on a thread of its own; the job reports back with post().
    void runInBackground(Task job);
    void post(Task task) { mPost(std::move(task)); }

    // For Friend and FriendList.
    void storeWholeList(FriendList &list);
    void saveList(FriendList &list);
    void saveFriend(Friend &contact, const FriendList &list);
    // Many at once, in one transaction.
    void saveFriends(const FriendList &list, const std::list<std::shared_ptr<Friend>> &added,
                     const std::list<std::shared_ptr<Friend>> &updated);
    std::shared_ptr<Core> core() const { return mCore.lock(); }
    storage::Database &database() { return *mDb; }
    void deleteFriend(Friend &contact);
    // The address book's queue of server deletions, as the list holds it now.
    void saveDeletions(FriendList &list);

private:
    ContactStore(std::shared_ptr<storage::Database> db, Post post, std::weak_ptr<Core> core);
    void load();
    void reapFinishedJobs();

    struct Job {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    std::shared_ptr<storage::Database> mDb;
    Post mPost;
    std::weak_ptr<Core> mCore;
    std::list<std::shared_ptr<FriendList>> mLists;
    std::list<std::shared_ptr<RemoteContactDirectory>> mDirectories;
    std::vector<Job> mJobs;
};

// What the store needs of the private parts of Friend and FriendList.
struct FriendAccess {
    static std::int64_t &storageId(Friend &contact) { return contact.mStorageId; }
    static void setList(Friend &contact, const std::shared_ptr<FriendList> &list) { contact.mList = list; }
    // Whether the friend is in a list, without taking a hold of the list.
    static bool inList(const Friend &contact) { return !contact.mList.expired(); }
    // The card behind the friend's text fields, whether or not the program asked for it.
    static const std::shared_ptr<Vcard> &vcard(Friend &contact) { return contact.mVcard; }
    // Its addresses in place, without the copy getAddresses makes.
    static const std::list<std::shared_ptr<Address>> &addresses(const Friend &contact) { return contact.mAddresses; }
    static std::list<std::shared_ptr<Address>> &addressList(Friend &contact) { return contact.mAddresses; }
    static std::list<std::shared_ptr<FriendPhoneNumber>> &phoneList(Friend &contact) { return contact.mPhoneNumbers; }
    static std::vector<std::string> &vcardLines(Friend &contact) { return contact.mVcardLines; }
    static std::string &davHref(Friend &contact) { return contact.mDavHref; }
    static std::string &davEtag(Friend &contact) { return contact.mDavEtag; }
    static bool &davDirty(Friend &contact) { return contact.mDavDirty; }
    // A NOTIFY's presence for the friend, told to its listeners.
    static void presenceReceived(Friend &contact, std::shared_ptr<PresenceModel> model) {
        contact.mPresenceModel = std::move(model);
        const auto listeners = contact.mListeners;
        const auto self = contact.shared_from_this();
        for (const auto &listener : listeners)
            listener->onPresenceReceived(self);
    }
};

struct FriendListAccess {
    static std::int64_t &storageId(FriendList &list) { return list.mStorageId; }
    static void attach(FriendList &list, const std::shared_ptr<ContactStore> &store) {
        list.mStore = store;
        list.mCore = store ? store->core() : nullptr;
    }
    static std::shared_ptr<Core> core(const FriendList &list) { return list.mCore.lock(); }
    static std::shared_ptr<ContactStore> store(const FriendList &list) { return list.mStore.lock(); }
    static std::list<std::shared_ptr<Friend>> &friends(FriendList &list) { return list.mFriends; }
    static std::list<FriendList::PendingDeletion> &pendingDeletions(FriendList &list) { return list.mPendingDeletions; }
    // Whether the friend's card waits for the server to take its deletion.
    static bool deleting(const FriendList &list, Friend &contact) {
        const auto &href = FriendAccess::davHref(contact);
        return !href.empty() && std::any_of(list.mPendingDeletions.begin(), list.mPendingDeletions.end(),
                                            [&](const auto &deletion) { return deletion.href == href; });
    }
    static bool stored(const FriendList &list) { return list.mDatabaseStorage && list.mStorageId != 0; }
    static void notify(FriendList &list, const std::function<void(FriendListListener &)> &call) {
        const auto listeners = list.mListeners;
        for (const auto &listener : listeners)
            call(*listener);
    }
};

} // namespace parlovox::friends
