#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <list>
#include <memory>

namespace parlovox {
class Core;
class Friend;
class MagicSearch;
} // namespace parlovox

// What the SDK thread already knows about remote addresses, keyed by their URI-only text: friends of the core,
// friends that a directory search found, and addresses already searched. Also runs the one directory search per
// unknown address. SDK thread only; cleared when the core changes (a restart makes a new one).
class ContactLookupCache {
public:
    static ContactLookupCache &instance(const std::shared_ptr<parlovox::Core> &core);

    std::shared_ptr<parlovox::Friend> knownFriend(const QString &key) const { return mKnownFriends.value(key); }
    std::shared_ptr<parlovox::Friend> unknownFriend(const QString &key) const { return mUnknownFriends.value(key); }
    bool isOtherAddress(const QString &key) const { return mOtherAddresses.contains(key); }

    void appendKnownFriend(const QString &key, std::shared_ptr<parlovox::Friend> contact);
    void appendUnknownFriend(const QString &key, std::shared_ptr<parlovox::Friend> contact);
    void appendOtherAddress(const QString &key) { mOtherAddresses.insert(key); }

    // Asks the remote directories about the text; every hit with a friend and an address becomes an unknown friend.
    void searchDirectories(const QString &text, int sourceFlags, int maxResults);

private:
    explicit ContactLookupCache(std::weak_ptr<parlovox::Core> core) : mCore(std::move(core)) {}

    std::weak_ptr<parlovox::Core> mCore;
    QHash<QString, std::shared_ptr<parlovox::Friend>> mKnownFriends;
    QHash<QString, std::shared_ptr<parlovox::Friend>> mUnknownFriends;
    QSet<QString> mOtherAddresses;
    // Searches still waiting for their answer; each removes itself when it comes.
    std::list<std::shared_ptr<parlovox::MagicSearch>> mSearches;
};
