#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

namespace parlovox {
class Core;
class Friend;
} // namespace parlovox

// What the SDK thread already knows about remote addresses, keyed by their URI-only text: friends of the core,
// friends that a directory search found, and addresses already searched. Also runs the one directory search per
// SDK thread only; cleared when the core changes (a restart makes a new one). A friend the engine host reports
// created, updated or removed is looked up again next time.
class ContactLookupCache : public QObject {
public:
    static ContactLookupCache &instance(const std::shared_ptr<parlovox::Core> &core);

    std::shared_ptr<parlovox::Friend> knownFriend(const QString &key) const { return mKnownFriends.value(key); }
    std::shared_ptr<parlovox::Friend> unknownFriend(const QString &key) const { return mUnknownFriends.value(key); }
    bool isOtherAddress(const QString &key) const { return mOtherAddresses.contains(key); }

    void appendKnownFriend(const QString &key, std::shared_ptr<parlovox::Friend> contact);
    void appendUnknownFriend(const QString &key, std::shared_ptr<parlovox::Friend> contact);
    void appendOtherAddress(const QString &key) { mOtherAddresses.insert(key); }
    void removeOtherAddress(const QString &key) { mOtherAddresses.remove(key); }

    // Every key of the friend leaves the found maps, and its default address may now find it.
    void forgetFriend(const std::shared_ptr<parlovox::Friend> &contact);
    // A new friend: a directory copy of it is stale, and its default address may now find it.
    void forgetCreatedFriend(const std::shared_ptr<parlovox::Friend> &contact);

private:
    explicit ContactLookupCache(std::weak_ptr<parlovox::Core> core);
    void forgetDefaultAddress(const std::shared_ptr<parlovox::Friend> &contact);

    using Friends = QHash<QString, std::shared_ptr<parlovox::Friend>>;

    std::weak_ptr<parlovox::Core> mCore;
    Friends mKnownFriends;
    Friends mUnknownFriends;
    QSet<QString> mOtherAddresses;
};
