#include "ContactLookupCache.hpp"

#include "Thread.hpp"

#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/friend.hh>

ContactLookupCache &ContactLookupCache::instance(const std::shared_ptr<parlovox::Core> &core) {
    Thread::mustBeInParlovoxThread(QStringLiteral("ContactLookupCache::instance"));
    static std::unique_ptr<ContactLookupCache> current;
    if (!current || current->mCore.lock() != core)
        current.reset(new ContactLookupCache(core));
    return *current;
}

void ContactLookupCache::appendKnownFriend(const QString &key, std::shared_ptr<parlovox::Friend> contact) {
    mKnownFriends.insert(key, std::move(contact));
}

void ContactLookupCache::appendUnknownFriend(const QString &key, std::shared_ptr<parlovox::Friend> contact) {
    mUnknownFriends.insert(key, std::move(contact));
}
