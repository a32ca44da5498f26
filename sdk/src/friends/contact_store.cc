/*
 * Keeps the friend lists in memory and mirrors them in the database. open loads the stored lists,
 * and from then on the save and delete methods write single lists, friends or pending deletions
 * back. The storage id ties an object to its row: 0 means it has none, so a save inserts it and
 * records the new id, and any other value makes the save an update. The store also searches its
 * lists, holds the remote directories and owns the threads of background jobs, which it joins
 * before it goes.
 */
#include "friends/contact_store.hh"

#include <algorithm>
#include <sstream>


#include <parlovox/address.hh>
#include <parlovox/factory.hh>

#include "friends/vcard_codec.hh"
#include "logging/log.hh"

namespace parlovox::friends {

namespace {

constexpr std::string_view Domain = "friends";

// Addresses are kept one a line, each as Address::asString; a line feed cannot occur in a printed address.
std::string joinAddresses(const std::list<std::shared_ptr<Address>> &addresses) {
    std::string joined;
    for (const auto &address : addresses) {
        if (!joined.empty())
            joined += '\n';
        joined += address->asString();
    }
    return joined;
}

// Empty text gives an empty list, and a line that does not parse as an address is left out without
// failing the rest.
std::list<std::shared_ptr<Address>> splitAddresses(const std::string &joined) {
    std::list<std::shared_ptr<Address>> addresses;
    std::istringstream lines(joined);
    for (std::string line; std::getline(lines, line);) {
        if (auto address = Factory::get()->createAddress(line))
            addresses.push_back(std::move(address));
    }
    return addresses;
}

} // namespace

// Each step builds on the tables the earlier ones made, so their order matters. Columns added
// later are NOT NULL and therefore carry a default, which fills the rows already there. Friends
// and pending deletions refer to their list with ON DELETE CASCADE, which removeList relies on.
storage::Schema ContactStore::schema() {
    return {"friends", {{1, R"sql(
CREATE TABLE friend_lists (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    type INTEGER NOT NULL
);
CREATE TABLE friends (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    list_id INTEGER NOT NULL REFERENCES friend_lists(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    photo TEXT NOT NULL,
    addresses TEXT NOT NULL
);
CREATE INDEX friends_by_list ON friends(list_id);
)sql"},
                        // The whole card, so that every field of a contact survives a restart.
                        {2, R"sql(
ALTER TABLE friends ADD COLUMN vcard TEXT NOT NULL DEFAULT '';
)sql"},
                        // Address books: where each card lives on the server and what still has to reach it.
                        {3, R"sql(
ALTER TABLE friend_lists ADD COLUMN uri TEXT NOT NULL DEFAULT '';
ALTER TABLE friends ADD COLUMN dav_href TEXT NOT NULL DEFAULT '';
ALTER TABLE friends ADD COLUMN dav_etag TEXT NOT NULL DEFAULT '';
ALTER TABLE friends ADD COLUMN dav_dirty INTEGER NOT NULL DEFAULT 0;
CREATE TABLE carddav_deletions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    list_id INTEGER NOT NULL REFERENCES friend_lists(id) ON DELETE CASCADE,
    href TEXT NOT NULL,
    etag TEXT NOT NULL
);
)sql"}}};
}

ContactStore::ContactStore(std::shared_ptr<storage::Database> db, Post post, std::weak_ptr<Core> core)
    : mDb(std::move(db)), mPost(std::move(post)), mCore(std::move(core)) {}

std::shared_ptr<ContactStore> ContactStore::open(std::shared_ptr<storage::Database> db, Post post,
                                                 std::weak_ptr<Core> core) {
    std::shared_ptr<ContactStore> store(new ContactStore(std::move(db), std::move(post), std::move(core)));
    // Not done in the constructor: load calls shared_from_this, which works only once a shared_ptr
    // owns the store.
    store->load();
    return store;
}

ContactStore::~ContactStore() {
    // Waits for jobs still running, since destroying a joinable std::thread ends the process.
    for (auto &job : mJobs)
        if (job.thread.joinable())
            job.thread.join();
}

// Rebuilds each list with its pending deletions and friends, in the order of their ids, which is
// the order they were first stored in.
void ContactStore::load() {
    auto lists = mDb->prepare("SELECT id, name, type, uri FROM friend_lists ORDER BY id");
    while (lists.step()) {
        auto list = std::make_shared<FriendList>();
        // The accessor returns a reference, so this sets the id that later saves use to update
        // this row rather than insert another.
        FriendListAccess::storageId(*list) = lists.columnInt64(0);
        list->setDisplayName(lists.columnText(1));
        list->setType(static_cast<FriendList::Type>(lists.columnInt(2)));
        list->setUri(lists.columnText(3));
        auto deletions = mDb->prepare("SELECT href, etag FROM carddav_deletions WHERE list_id = ? ORDER BY id");
        deletions.bind(1, lists.columnInt64(0));
        while (deletions.step())
            FriendListAccess::pendingDeletions(*list).push_back({deletions.columnText(0), deletions.columnText(1)});
        auto friends = mDb->prepare("SELECT id, name, photo, addresses, vcard, dav_href, dav_etag, dav_dirty FROM "
                                    "friends WHERE list_id = ? ORDER BY id");
        friends.bind(1, lists.columnInt64(0));
        while (friends.step()) {
            auto contact = std::make_shared<Friend>();
            FriendAccess::storageId(*contact) = friends.columnInt64(0);
            auto cards = vcard::read(friends.columnText(4));
            // The card is used only when the column reads as exactly one; otherwise the plain
            // columns supply the name, photo and addresses.
            if (cards.cards.size() == 1) {
                vcard::applyToFriend(cards.cards.front(), *contact);
            } else {
                // A row written before the card was kept.
                contact->setName(friends.columnText(1));
                contact->setPhoto(friends.columnText(2));
                for (const auto &address : splitAddresses(friends.columnText(3)))
                    contact->addAddress(address);
            }
            FriendAccess::davHref(*contact) = friends.columnText(5);
            FriendAccess::davEtag(*contact) = friends.columnText(6);
            FriendAccess::davDirty(*contact) = friends.columnInt(7) != 0;
            FriendAccess::setList(*contact, list);
            FriendListAccess::friends(*list).push_back(std::move(contact));
        }
        // Attached after it is filled, so the setters above run while the list has no store.
        FriendListAccess::attach(*list, shared_from_this());
        mLists.push_back(std::move(list));
    }
}

void ContactStore::addList(const std::shared_ptr<FriendList> &list) {
    // Lists are compared by pointer: adding the same one again does nothing, but two lists may
    // share a name.
    if (!list || std::find(mLists.begin(), mLists.end(), list) != mLists.end())
        return;
    FriendListAccess::attach(*list, shared_from_this());
    mLists.push_back(list);
    // A list with storage switched off is still kept and searched, but only in memory.
    if (list->databaseStorageEnabled())
        storeWholeList(*list);
}

// A list the store does not hold is left as it is, rows included.
void ContactStore::removeList(const std::shared_ptr<FriendList> &list) {
    const auto found = std::find(mLists.begin(), mLists.end(), list);
    if (found == mLists.end())
        return;
    // Only the list's row is named; its friends and deletions go by the cascade, which SQLite
    // applies only while foreign keys are enabled. A list that was never stored has id 0, which
    // matches no row, as AUTOINCREMENT counts from 1.
    mDb->run("DELETE FROM friend_lists WHERE id = ?", FriendListAccess::storageId(*list));
    FriendListAccess::storageId(*list) = 0;
    // The friends' rows are gone as well. With their ids at 0, adding the list again inserts them
    // instead of updating rows that no longer exist.
    for (const auto &contact : list->getFriends())
        FriendAccess::storageId(*contact) = 0;
    FriendListAccess::attach(*list, nullptr);
    mLists.erase(found);
}

// The name must match exactly, and of several lists with the same name the one added first wins.
std::shared_ptr<FriendList> ContactStore::listByName(const std::string &name) const {
    for (const auto &list : mLists)
        if (list->getDisplayName() == name)
            return list;
    return nullptr;
}

// Lists are asked in the order they were added, so an address found in two of them gives the
// friend of the earlier one.
std::shared_ptr<Friend> ContactStore::findFriend(const std::shared_ptr<const Address> &address) const {
    if (!address)
        return nullptr;
    for (const auto &list : mLists)
        if (auto found = list->findFriendByAddress(address))
            return found;
    return nullptr;
}

void ContactStore::addDirectory(const std::shared_ptr<RemoteContactDirectory> &directory) {
    if (directory && std::find(mDirectories.begin(), mDirectories.end(), directory) == mDirectories.end())
        mDirectories.push_back(directory);
}

void ContactStore::removeDirectory(const std::shared_ptr<RemoteContactDirectory> &directory) {
    mDirectories.remove(directory);
}

// Runs the job on a thread of its own. The job must not let an exception out, as that would end
// the process.
void ContactStore::runInBackground(Task job) {
    // Finished threads are collected here, at the next start, so they do not pile up over the life
    // of the store.
    reapFinishedJobs();
    // Shared between the thread and its entry in mJobs, so the flag stays valid when that entry is
    // moved or erased.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([job = std::move(job), finished] {
        job();
        finished->store(true);
    });
    mJobs.push_back({std::move(thread), std::move(finished)});
}

void ContactStore::reapFinishedJobs() {
    // Joins only threads whose flag is set, so this waits at most for a thread's last steps and
    // never for a job still at work.
    std::erase_if(mJobs, [](Job &job) {
        if (!job.finished->load())
            return false;
        job.thread.join();
        return true;
    });
}

void ContactStore::storeWholeList(FriendList &list) {
    // One transaction, so that a list is not left stored with only some of its friends.
    storage::Transaction transaction(*mDb);
    // The list goes first: saveFriend and saveDeletions write its id into their rows, and a new
    // list gets that id here.
    saveList(list);
    for (const auto &contact : list.getFriends())
        saveFriend(*contact, list);
    saveDeletions(list);
    transaction.commit();
}

void ContactStore::saveList(FriendList &list) {
    if (!list.databaseStorageEnabled())
        return;
    // A reference into the list, so the id assigned after the insert stays with it. When the
    // insert fails it remains 0, and the next save tries to insert again.
    auto &id = FriendListAccess::storageId(list);
    const int type = static_cast<int>(list.getType());
    if (id == 0) {
        if (mDb->run("INSERT INTO friend_lists (name, type, uri) VALUES (?, ?, ?)", list.getDisplayName(), type,
                     list.getUri()))
            id = mDb->lastInsertId();
        else
            log(LogLevel::Error, Domain, "Could not store a friend list");
    } else {
        mDb->run("UPDATE friend_lists SET name = ?, type = ?, uri = ? WHERE id = ?", list.getDisplayName(), type,
                 list.getUri(), id);
    }
}

void ContactStore::saveDeletions(FriendList &list) {
    if (!FriendListAccess::stored(list))
        return;
    const auto listId = FriendListAccess::storageId(list);
    storage::Transaction transaction(*mDb);
    // The rows are replaced as a whole: if A and B were pending and only B still is, both are
    // deleted and B is written again. The transaction keeps the old rows should the process stop
    // in between.
    mDb->run("DELETE FROM carddav_deletions WHERE list_id = ?", listId);
    for (const auto &deletion : FriendListAccess::pendingDeletions(list))
        mDb->run("INSERT INTO carddav_deletions (list_id, href, etag) VALUES (?, ?, ?)", listId, deletion.href,
                 deletion.etag);
    transaction.commit();
}

void ContactStore::saveFriend(Friend &contact, const FriendList &list) {
    if (!FriendListAccess::stored(list))
        return;
    // The accessor hands out a mutable reference and so takes a non-const list; the id is only
    // read here.
    const auto listId = FriendListAccess::storageId(const_cast<FriendList &>(list));
    auto &id = FriendAccess::storageId(contact);
    const auto &card = FriendAccess::vcard(contact);
    // A card without a UID gets one before the text below is made. It is set on the friend's own
    // card, so later saves keep the same UID.
    if (card->getUid().empty())
        card->setUid(vcard::newUid());
    // Name, photo and addresses are stored beside the full card, as load falls back on them when
    // the card cannot be used.
    const std::string addresses = joinAddresses(contact.getAddresses());
    const std::string text = vcard::write(vcard::fromFriend(contact));
    const std::string &href = FriendAccess::davHref(contact);
    const std::string &etag = FriendAccess::davEtag(contact);
    const bool dirty = FriendAccess::davDirty(contact);
    if (id == 0) {
        if (mDb->run("INSERT INTO friends (list_id, name, photo, addresses, vcard, dav_href, dav_etag, dav_dirty) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     listId, contact.getName(), contact.getPhoto(), addresses, text, href, etag, dirty))
            id = mDb->lastInsertId();
        else
            log(LogLevel::Error, Domain, "Could not store a friend");
    } else {
        // list_id is written too, so a friend saved under another list moves there and keeps its
        // row.
        mDb->run("UPDATE friends SET list_id = ?, name = ?, photo = ?, addresses = ?, vcard = ?, dav_href = ?, "
                 "dav_etag = ?, dav_dirty = ? WHERE id = ?",
                 listId, contact.getName(), contact.getPhoto(), addresses, text, href, etag, dirty, id);
    }
}

void ContactStore::saveFriends(const FriendList &list, const std::list<std::shared_ptr<Friend>> &added,
                               const std::list<std::shared_ptr<Friend>> &updated) {
    if (!FriendListAccess::stored(list))
        return;
    // One transaction for the whole batch. Both groups go through saveFriend, which picks insert
    // or update by the storage id and not by the group a friend came in.
    storage::Transaction transaction(*mDb);
    for (const auto &contact : added)
        saveFriend(*contact, list);
    for (const auto &contact : updated)
        saveFriend(*contact, list);
    transaction.commit();
}

void ContactStore::deleteFriend(Friend &contact) {
    auto &id = FriendAccess::storageId(contact);
    if (id != 0)
        mDb->run("DELETE FROM friends WHERE id = ?", id);
    // The reference resets the friend's own id, so saving it again later makes a new row.
    id = 0;
}

} // namespace parlovox::friends
