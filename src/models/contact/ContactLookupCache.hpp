#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>

namespace parlovox {
class Core;
class Friend;
} // namespace parlovox

// What the SDK thread already knows about remote addresses, keyed by their URI-only text: friends of the core,
// friends that a directory search found, and addresses already searched. Also runs the one directory search per
// SDK thread only; cleared when the core changes (a restart makes a new one).
class ContactLookupCache {
public:
    static ContactLookupCache &instance(const std::shared_ptr<parlovox::Core> &core);

    std::shared_ptr<parlovox::Friend> knownFriend(const QString &key) const { return mKnownFriends.value(key); }
    std::shared_ptr<parlovox::Friend> unknownFriend(const QString &key) const { return mUnknownFriends.value(key); }
    bool isOtherAddress(const QString &key) const { return mOtherAddresses.contains(key); }

    void appendKnownFriend(const QString &key, std::shared_ptr<parlovox::Friend> contact);
    void appendUnknownFriend(const QString &key, std::shared_ptr<parlovox::Friend> contact);
    void appendOtherAddress(const QString &key) { mOtherAddresses.insert(key); }
    void removeOtherAddress(const QString &key) { mOtherAddresses.remove(key); }

private:
    explicit ContactLookupCache(std::weak_ptr<parlovox::Core> core) : mCore(std::move(core)) {}

    std::weak_ptr<parlovox::Core> mCore;
    QHash<QString, std::shared_ptr<parlovox::Friend>> mKnownFriends;
    QHash<QString, std::shared_ptr<parlovox::Friend>> mUnknownFriends;
    QSet<QString> mOtherAddresses;
};
