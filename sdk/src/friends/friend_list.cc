/*
 * Keeps a list of friends in memory and passes its changes on to the store and the core, both held
 * weakly, so a list attached to neither still works in memory. Changes reach the store after the
 * members have been updated, because the store reads the list and its friends as they stand. An
 * address book, the CardDAV type, differs in two ways: its changed friends are marked dirty, and a
 * friend with a server href is queued for deletion instead of being dropped at once. Methods that
 * use shared_from_this() need the list to be owned by a shared_ptr.
 */
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <parlovox/address.hh>
#include <parlovox/friend_list.hh>

#include "core/core_impl.hh"
#include "friends/contact_store.hh"
#include "friends/vcard_codec.hh"
#include "logging/log.hh"

namespace parlovox {

FriendList::FriendList() = default;
FriendList::~FriendList() = default;

FriendList::Status FriendList::addFriend(std::shared_ptr<Friend> contact) {
    // A friend belongs to one list at a time: one that is already in a list, this one included, is
    // refused until it has been removed there.
    if (!contact || contact->getFriendList())
        return Status::InvalidFriend;
    // The back link comes before the save, since the friend finds its store and core through its
    // list.
    friends::FriendAccess::setList(*contact, shared_from_this());
    mFriends.push_back(contact);
    if (mType == Type::CardDAV)
        friends::FriendAccess::davDirty(*contact) = true;
    if (auto store = mStore.lock())
        store->saveFriend(*contact, *this);
    updateSubscriptions();
    return Status::OK;
}

FriendList::Status FriendList::removeFriend(std::shared_ptr<Friend> contact) {
    const auto found = std::find(mFriends.begin(), mFriends.end(), contact);
    // A null contact ends here as well, since addFriend lets none in.
    if (found == mFriends.end())
        return Status::NonExistentFriend;
    auto store = mStore.lock();
    // A card with an href is known to the server, so the friend stays in mFriends while its href
    // and etag wait in the queue. Callers get OK although the friend is still listed. A card
    // without an href has nothing to delete remotely and is removed at once below.
    if (const auto &href = friends::FriendAccess::davHref(*contact); mType == Type::CardDAV && !href.empty()) {
        // Removing the same friend twice queues its deletion once.
        if (!friends::FriendListAccess::deleting(*this, *contact)) {
            mPendingDeletions.push_back({href, friends::FriendAccess::davEtag(*contact)});
            if (store)
                store->saveDeletions(*this);
        }
        return Status::OK;
    }
    if (store)
        store->deleteFriend(*contact);
    friends::FriendAccess::setList(*contact, nullptr);
    mFriends.erase(found);
    updateSubscriptions();
    return Status::OK;
}

std::shared_ptr<Friend> FriendList::findFriendByAddress(std::shared_ptr<const Address> address) const {
    for (const auto &contact : mFriends)
        if (contact->hasAddress(address))
            return contact;
    return nullptr;
}

std::shared_ptr<Friend> FriendList::findFriendByPhoneNumber(const std::string &number) const {
    for (const auto &contact : mFriends)
        if (contact->hasPhoneNumber(number))
            return contact;
    return nullptr;
}

int FriendList::importFriendsFromVcard4Buffer(const std::string &text) {
    const auto result = friends::vcard::read(text);
    // Friends are matched by card uid. emplace keeps the first friend when two share a uid, and
    // friends without one are left out, so they are never updated by an import.
    std::map<std::string, std::shared_ptr<Friend>> byUid;
    for (const auto &contact : mFriends)
        if (const auto uid = friends::FriendAccess::vcard(*contact)->getUid(); !uid.empty())
            byUid.emplace(uid, contact);
    std::list<std::shared_ptr<Friend>> added;
    std::list<std::shared_ptr<Friend>> updated;
    for (const auto &card : result.cards) {
        // A card without a uid always makes a new friend, so importing it twice adds two. Example:
        // with A in the list, cards A, B, B and one without uid update A, add B, update that same
        // B and add a fourth; the list grows by two and the result is 4.
        const auto known = card.uid.empty() ? byUid.end() : byUid.find(card.uid);
        if (known != byUid.end()) {
            friends::vcard::applyToFriend(card, *known->second);
            friends::FriendAccess::davDirty(*known->second) = mType == Type::CardDAV;
            updated.push_back(known->second);
            continue;
        }
        auto contact = std::make_shared<Friend>();
        friends::vcard::applyToFriend(card, *contact);
        friends::FriendAccess::davDirty(*contact) = mType == Type::CardDAV;
        friends::FriendAccess::setList(*contact, shared_from_this());
        mFriends.push_back(contact);
        // Registered at once so that a later card of the same text with this uid updates this
        // friend; it then stands in both added and updated.
        if (!card.uid.empty())
            byUid.emplace(card.uid, contact);
        added.push_back(std::move(contact));
    }
    // One call after the loop lets the store write all the friends in a single transaction.
    if (auto store = mStore.lock())
        store->saveFriends(*this, added, updated);
    log(LogLevel::Message, "friends",
        "Imported " + std::to_string(result.cards.size()) + " vCards into " + mDisplayName + ", skipped " +
            std::to_string(result.skipped) + " cards and " + std::to_string(result.skippedLines.size()) + " lines");
    return static_cast<int>(result.cards.size());
}

int FriendList::importFriendsFromVcard4File(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        log(LogLevel::Error, "friends", "Cannot read the vCard file " + path);
        return -1;
    }
    std::ostringstream text;
    // An empty file sets the fail bit of text, but str() still gives an empty string, so it is
    // imported as text without cards.
    text << file.rdbuf();
    return importFriendsFromVcard4Buffer(text.str());
}

std::string FriendList::exportFriendsAsVcard4Buffer() const {
    std::string text;
    for (const auto &contact : mFriends)
        text += friends::vcard::write(friends::vcard::fromFriend(*contact));
    return text;
}

int FriendList::exportFriendsAsVcard4File(const std::string &path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << exportFriendsAsVcard4Buffer();
    // Flushing first brings out errors of buffered writes. A file that could not be opened also
    // leaves the stream failed, so the one check below covers both cases.
    file.flush();
    if (!file) {
        log(LogLevel::Error, "friends", "Cannot write the vCard file " + path);
        return -1;
    }
    return 0;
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

namespace parlovox {

void FriendList::setUri(const std::string &uri) {
    mUri = uri;
    if (auto store = mStore.lock())
        store->saveList(*this);
}

void FriendList::enableDatabaseStorage(bool enabled) {
    // Without this return, enabling twice would write the whole list again.
    if (mDatabaseStorage == enabled)
        return;
    mDatabaseStorage = enabled;
    // Friends added while storage was off have to be caught up, hence the whole list. Switching
    // off only changes the flag here and deletes nothing.
    if (auto store = mStore.lock(); store && enabled)
        store->storeWholeList(*this);
}

void FriendList::enableSubscriptions(bool enabled) {
    if (mSubscriptions == enabled)
        return;
    mSubscriptions = enabled;
    updateSubscriptions();
}

void FriendList::updateSubscriptions() {
    // Does nothing for a list without a core, so callers need not check for one.
    if (auto core = std::dynamic_pointer_cast<core::CoreImpl>(mCore.lock()))
        core->refreshFriendSubscriptions();
}

void FriendList::addListener(std::shared_ptr<FriendListListener> listener) {
    if (listener && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(std::move(listener));
}

void FriendList::removeListener(std::shared_ptr<FriendListListener> listener) {
    mListeners.remove(listener);
}

void FriendList::synchronizeFriendsFromServer() {
    auto core = std::dynamic_pointer_cast<core::CoreImpl>(mCore.lock());
    if (mType != Type::CardDAV || mUri.empty() || !core) {
        const auto self = shared_from_this();
        // Tests run in the same order as the reasons: a plain list without an address reports that
        // it is not an address book, and a missing core is named only when type and address are
        // both right.
        const std::string why = mType != Type::CardDAV ? "This list is not an address book."
                                : mUri.empty()         ? "The address book has no server address."
                                                       : "The address book is not in use.";
        // notify walks a copy of the listeners, so one may remove itself during the call.
        friends::FriendListAccess::notify(
            *this, [&](FriendListListener &listener) { listener.onSyncStatusChanged(self, SyncStatus::Failure, why); });
        return;
    }
    core->synchronizeAddressBook(shared_from_this());
}

} // namespace parlovox
