/*
 * Keeps one lookup cache for the current engine core and drops entries that a change to a friend
 * has made out of date. The constructor ties the cache to the friend signals of CoreModel, so
 * entries go without the caller's help. Asking instance for another core replaces the whole cache.
 */
#include "ContactLookupCache.hpp"

#include "Thread.hpp"
#include "models/core/CoreModel.hpp"

#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/friend.hh>

ContactLookupCache &ContactLookupCache::instance(const std::shared_ptr<parlovox::Core> &core) {
    Thread::mustBeInParlovoxThread(QStringLiteral("ContactLookupCache::instance"));
    static std::unique_ptr<ContactLookupCache> current;
    // The weak pointer is locked, not compared by raw address, so an expired core never matches a
    // live one. A replacement destroys the old cache: a reference from an earlier call must not be
    // kept across a change of core.
    if (!current || current->mCore.lock() != core)
        current.reset(new ContactLookupCache(core));
    return *current;
}

ContactLookupCache::ContactLookupCache(std::weak_ptr<parlovox::Core> core) : mCore(std::move(core)) {
    if (auto coreModel = CoreModel::getInstance()) {
        connect(coreModel.get(), &CoreModel::friendRemoved, this, &ContactLookupCache::forgetFriend);
        connect(coreModel.get(), &CoreModel::friendUpdated, this, &ContactLookupCache::forgetFriend);
        connect(coreModel.get(), &CoreModel::friendCreated, this, &ContactLookupCache::forgetCreatedFriend);
    }
}

void ContactLookupCache::forgetFriend(const std::shared_ptr<parlovox::Friend> &contact) {
    if (!contact)
        return;
    // Matched by friend, not by key: a friend stored under two addresses loses both entries.
    mKnownFriends.removeIf([&contact](Friends::iterator entry) { return entry.value() == contact; });
    mUnknownFriends.removeIf([&contact](Friends::iterator entry) { return entry.value() == contact; });
    forgetDefaultAddress(contact);
}

void ContactLookupCache::forgetCreatedFriend(const std::shared_ptr<parlovox::Friend> &contact) {
    if (!contact)
        return;
    mUnknownFriends.removeIf([&contact](Friends::iterator entry) { return entry.value() == contact; });
    forgetDefaultAddress(contact);
}

void ContactLookupCache::forgetDefaultAddress(const std::shared_ptr<parlovox::Friend> &contact) {
    if (const auto address = contact->getAddress())
        mOtherAddresses.remove(QString::fromStdString(address->asStringUriOnly()));
}

void ContactLookupCache::appendKnownFriend(const QString &key, std::shared_ptr<parlovox::Friend> contact) {
    mKnownFriends.insert(key, std::move(contact));
}

void ContactLookupCache::appendUnknownFriend(const QString &key, std::shared_ptr<parlovox::Friend> contact) {
    mUnknownFriends.insert(key, std::move(contact));
}
