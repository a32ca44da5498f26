#pragma once

#include "AbstractObject.hpp"

#include <QMap>
#include <QMultiHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <unordered_map>

namespace parlovox {
class Address;
class Core;
class Friend;
} // namespace parlovox

// What the SDK thread already knows about remote addresses, keyed by their URI-only text (exact, case-sensitive):
// friends the core found, friends contact searches returned, and addresses no friend was found for. A friend the
// engine host reports created, updated or removed loses its first entry, and its default address may be searched
// again. One instance for the program, used in the SDK thread only.
class FriendsManager : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(FriendsManager)

public:
    // Emptied when the engine's core is another one than at the last call: a restarted core's friends are new
    // objects.
    static std::shared_ptr<FriendsManager> getInstance();

    explicit FriendsManager(QObject *parent = nullptr);
    ~FriendsManager() override;

    void appendKnownFriend(const std::shared_ptr<const parlovox::Address> &address,
                           const std::shared_ptr<parlovox::Friend> &contact);
    void appendUnknownFriend(const std::shared_ptr<const parlovox::Address> &address,
                             const std::shared_ptr<parlovox::Friend> &contact);
    void appendOtherAddress(const QString &address);
    // A contact a search found: stored in the unknown map under its address (an existing entry stays), which leaves
    // the other addresses. A search hands back thousands of contacts each time: one met again with the same
    // address, while its key has neither left the unknown map nor become an other address, costs no look-up:
    // false for it.
    bool keepFoundFriend(const std::shared_ptr<const parlovox::Address> &address,
                         const std::shared_ptr<parlovox::Friend> &contact);

    bool isInKnownFriends(const QString &key) const { return mKnownFriends.contains(key); }
    bool isInUnknownFriends(const QString &key) const { return mUnknownFriends.contains(key); }
    bool isInOtherAddresses(const QString &address) const { return mOtherAddresses.contains(address); }

    // Null when the key is absent; nothing is inserted.
    std::shared_ptr<parlovox::Friend> getKnownFriendAtKey(const QString &key) const;
    std::shared_ptr<parlovox::Friend> getUnknownFriendAtKey(const QString &key) const;

    void removeUnknownFriend(const QString &key);
    void removeOtherAddress(const QString &address) { mOtherAddresses.remove(address); }

    void clearMaps();

private:
    void onFriendRemoved(const std::shared_ptr<parlovox::Friend> &contact);
    void onFriendCreated(const std::shared_ptr<parlovox::Friend> &contact);
    void onFriendUpdated(const std::shared_ptr<parlovox::Friend> &contact);
    void forgetDefaultAddress(const std::shared_ptr<parlovox::Friend> &contact);

    // The contacts keepFoundFriend stored, each with the address it came with and its key, and the contacts of
    // each key: a key that leaves the unknown map or becomes an other address forgets its contacts.
    struct Found {
        std::weak_ptr<parlovox::Friend> contact;
        std::shared_ptr<const parlovox::Address> address;
        QString key;
    };
    void forgetFound(const QString &key);
    std::unordered_map<const parlovox::Friend *, Found> mFound;
    QMultiHash<QString, const parlovox::Friend *> mFoundByKey;
    QMap<QString, QVariant> mKnownFriends;
    QMap<QString, QVariant> mUnknownFriends;
    // Looked up for every call-log row and message sender: a set, as a list made a long history quadratic.
    QSet<QString> mOtherAddresses;
    std::weak_ptr<parlovox::Core> mCore;
};
