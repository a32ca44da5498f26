/*
 * Answers from memory which friend belongs to a remote address, or that none was found.
 * keepFoundFriend takes an address out of the searched-in-vain set and stores its contact in the
 * unknown map, while mFound and mFoundByKey remember which contact came with which key. Those two
 * have to follow the unknown map, so a removal from it goes through forgetFound as well, and
 * clearMaps empties them together. The core model's signals only drop entries; they store none.
 */
#include "FriendsManager.hpp"

#include "models/core/CoreModel.hpp"
#include "models/text/TextBridge.hpp"

#include <QDebug>

#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/friend.hh>

Q_DECLARE_METATYPE(std::shared_ptr<parlovox::Friend>)

namespace {
using Friends = QMap<QString, QVariant>;

QString keyOf(const std::shared_ptr<const parlovox::Address> &address) {
    return address ? TextBridge::toQString(address->asStringUriOnly()) : QString();
}

std::shared_ptr<parlovox::Friend> friendAt(const Friends &friends, const QString &key) {
    const auto entry = friends.constFind(key);
    return entry == friends.constEnd() ? nullptr : entry->value<std::shared_ptr<parlovox::Friend>>();
}

// Only the first entry in key order: a friend stored under several keys keeps the others. The key removed, or an
// empty text.
QString removeFirstEntryOf(Friends &friends, const std::shared_ptr<parlovox::Friend> &contact) {
    for (auto entry = friends.begin(); entry != friends.end(); ++entry) {
        // Compared by object and not by key: the contact's address may have changed since it was
        // stored and would then give another key.
        if (entry->value<std::shared_ptr<parlovox::Friend>>() == contact) {
            if (entry.key().isEmpty())
                return QString();
            // Copied first, because erase destroys the node that entry.key() refers to.
            QString key = entry.key();
            friends.erase(entry);
            return key;
        }
    }
    return QString();
}
} // namespace

std::shared_ptr<FriendsManager> FriendsManager::getInstance() {
    static std::shared_ptr<FriendsManager> instance;
    if (!instance)
        instance = std::make_shared<FriendsManager>();
    const auto core = CoreModel::getInstanceCore();
    // The weak pointer keeps no old core alive. It is empty at the first call, so the maps are
    // then cleared while they still hold nothing.
    if (instance->mCore.lock() != core) {
        instance->clearMaps();
        instance->mCore = core;
    }
    return instance;
}

FriendsManager::FriendsManager(QObject *parent) : QObject(parent) {
    // The connections are made only here, so the core model has to exist when getInstance is first
    // called.
    if (auto coreModel = CoreModel::getInstance()) {
        moveToThread(coreModel->thread());
        connect(coreModel.get(), &CoreModel::friendRemoved, this, &FriendsManager::onFriendRemoved);
        connect(coreModel.get(), &CoreModel::friendCreated, this, &FriendsManager::onFriendCreated);
        connect(coreModel.get(), &CoreModel::friendUpdated, this, &FriendsManager::onFriendUpdated);
    }
}

FriendsManager::~FriendsManager() {
    clearMaps();
}

void FriendsManager::appendKnownFriend(const std::shared_ptr<const parlovox::Address> &address,
                                       const std::shared_ptr<parlovox::Friend> &contact) {
    const QString key = keyOf(address);
    // The first friend stored under a key wins; another one gets in only after the key has been
    // removed.
    if (mKnownFriends.contains(key)) {
        qDebug() << "friend is already in konwn list, return";
        return;
    }
    mKnownFriends.insert(key, QVariant::fromValue(contact));
}

void FriendsManager::appendUnknownFriend(const std::shared_ptr<const parlovox::Address> &address,
                                         const std::shared_ptr<parlovox::Friend> &contact) {
    const QString key = keyOf(address);
    if (mUnknownFriends.contains(key)) {
        qDebug() << "friend is already in unkonwn list, return";
        return;
    }
    mUnknownFriends.insert(key, QVariant::fromValue(contact));
}

bool FriendsManager::keepFoundFriend(const std::shared_ptr<const parlovox::Address> &address,
                                     const std::shared_ptr<parlovox::Friend> &contact) {
    if (!address || !contact)
        return false;
    // Creates an empty record for a contact met for the first time. Its null address differs from
    // the one checked above, so the test below lets the contact through to be stored.
    auto &found = mFound[contact.get()];
    // The weak pointer tells a contact from a newer one at the same place.
    if (found.address == address && found.contact.lock() == contact)
        return false;
    QString key = keyOf(address);
    appendUnknownFriend(address, contact);
    removeOtherAddress(key);
    mFoundByKey.insert(key, contact.get());
    // A contact first met under key A and now under B has its record overwritten with B, while
    // mFoundByKey still lists it under A too. A later forgetFound(A) then drops only that index
    // entry.
    found = {contact, address, std::move(key)};
    return true;
}

void FriendsManager::forgetFound(const QString &key) {
    if (key.isEmpty())
        return;
    // A key can list several contacts, or one contact twice if its address came back as another
    // object with the same text. The second pass for it finds no record and only drops the index
    // entry.
    for (auto entry = mFoundByKey.find(key); entry != mFoundByKey.end() && entry.key() == key;) {
        // A contact met since under another key keeps that one.
        if (const auto found = mFound.find(entry.value()); found != mFound.end() && found->second.key == key)
            mFound.erase(found);
        entry = mFoundByKey.erase(entry);
    }
}

void FriendsManager::removeUnknownFriend(const QString &key) {
    if (mUnknownFriends.remove(key) > 0)
        forgetFound(key);
}

void FriendsManager::appendOtherAddress(const QString &address) {
    // Comes before the early return, so that the next search finding the contact runs
    // keepFoundFriend in full and takes the address out of this set again.
    forgetFound(address);
    if (mOtherAddresses.contains(address)) {
        qDebug() << "friend is already in other addresses, return";
        return;
    }
    mOtherAddresses.insert(address);
}

std::shared_ptr<parlovox::Friend> FriendsManager::getKnownFriendAtKey(const QString &key) const {
    return isInKnownFriends(key) ? friendAt(mKnownFriends, key) : nullptr;
}

std::shared_ptr<parlovox::Friend> FriendsManager::getUnknownFriendAtKey(const QString &key) const {
    return isInUnknownFriends(key) ? friendAt(mUnknownFriends, key) : nullptr;
}

void FriendsManager::clearMaps() {
    mFound.clear();
    mFoundByKey.clear();
    mKnownFriends.clear();
    mUnknownFriends.clear();
    mOtherAddresses.clear();
}

void FriendsManager::onFriendRemoved(const std::shared_ptr<parlovox::Friend> &contact) {
    if (!contact)
        return;
    removeFirstEntryOf(mKnownFriends, contact);
    forgetFound(removeFirstEntryOf(mUnknownFriends, contact));
    forgetDefaultAddress(contact);
}

void FriendsManager::onFriendUpdated(const std::shared_ptr<parlovox::Friend> &contact) {
    // The address may be part of what changed, so the old entries go as for a removal and the next
    // search result stores the contact anew.
    onFriendRemoved(contact);
}

void FriendsManager::onFriendCreated(const std::shared_ptr<parlovox::Friend> &contact) {
    if (!contact)
        return;
    // The known map is left alone here, unlike on removal.
    forgetFound(removeFirstEntryOf(mUnknownFriends, contact));
    forgetDefaultAddress(contact);
}

void FriendsManager::forgetDefaultAddress(const std::shared_ptr<parlovox::Friend> &contact) {
    if (const auto address = contact->getAddress())
        removeOtherAddress(keyOf(address));
}
