/*
 * Turns a remote address into the engine's friend and into a name to show. Text is first
 * interpreted into an address, then findFriend goes from the two cached maps to the core and last
 * to a directory search, whose result it does not wait for. displayName builds on findFriend, so
 * asking for a name can also fill the cache and start that search.
 */
#include "ContactFinder.hpp"

#include "FriendLists.hpp"
#include "FriendsManager.hpp"
#include "Thread.hpp"
#include "models/address/AddressInterpreter.hpp"
#include "models/core/CoreModel.hpp"
#include "models/text/TextBridge.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QDebug>
#include <QStringList>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/friend.hh>

namespace {
// Dereferences the address unchecked: both callers have turned null away before.
QString uriKey(const std::shared_ptr<const parlovox::Address> &address) {
    return TextBridge::toQString(address->asStringUriOnly());
}
} // namespace

namespace ContactFinder {

std::shared_ptr<parlovox::Friend> findFriend(const std::shared_ptr<const parlovox::Address> &address) {
    auto core = CoreModel::getInstanceCore();
    if (!core || !address)
        return nullptr;
    const auto cache = FriendsManager::getInstance();
    const QString key = uriKey(address);
    if (cache->isInKnownFriends(key))
        return cache->getKnownFriendAtKey(key);
    if (cache->isInUnknownFriends(key))
        return cache->getUnknownFriendAtKey(key);
    if (auto contact = core->findFriend(address)) {
        cache->removeUnknownFriend(key);
        cache->appendKnownFriend(address, contact);
        return contact;
    }
    if (!cache->isInOtherAddresses(key)) {
        // Marked before the search starts, so a second call for this key gives null without asking
        // the directories again.
        cache->appendOtherAddress(key);
        if (!core->getRemoteContactDirectories().empty()) {
            qDebug().noquote() << "Couldn't find friend" << key << "in core or in maps, use magic search";
            if (auto coreModel = CoreModel::getInstance())
                coreModel->runMagicSearch(key, FriendLists::DirectorySearchSources,
                                          static_cast<int>(ParlovoxEnums::MagicSearchAggregation::Friend),
                                          FriendLists::DirectorySearchMaxResults);
        }
    }
    return nullptr;
}

std::shared_ptr<parlovox::Friend> findFriend(const QString &address) {
    auto interpreted = AddressInterpreter::interpret(address);
    return interpreted ? findFriend(interpreted) : nullptr;
}

QString displayName(const std::shared_ptr<const parlovox::Address> &address) {
    if (!address)
        return QString();
    if (auto contact = findFriend(address)) {
        const QString name = TextBridge::toQString(contact->getName());
        if (!name.isEmpty())
            return name;
    }
    QString name = TextBridge::toQString(address->getDisplayName());
    if (!name.isEmpty())
        return name;
    // An address of one of the program's own accounts can take the name set on that account. The
    // first matching account ends the loop even if its name is empty, and the user part is tried
    // next.
    if (auto core = CoreModel::getInstanceCore()) {
        for (const auto &account : core->getAccountList()) {
            const auto params = account ? account->getParams() : nullptr;
            const auto identity = params ? params->getIdentityAddress() : nullptr;
            if (identity && address->weakEqual(identity)) {
                name = TextBridge::toQString(identity->getDisplayName());
                break;
            }
        }
    }
    if (!name.isEmpty())
        return name;
    name = TextBridge::toQString(address->getUsername());
    return name.isEmpty() ? uriKey(address) : name;
}

QString displayName(const QString &address) {
    Thread::mustBeInParlovoxThread(QStringLiteral("ToolModel : ") + QString::fromLatin1(Q_FUNC_INFO));
    const auto interpreted = AddressInterpreter::interpret(address);
    const QString name = interpreted ? displayName(interpreted) : QString();
    if (name.isEmpty())
        return address;
    // The split keeps empty parts, so repeated spaces survive: "ann  lee" becomes "Ann  Lee".
    // Those empty parts have no first letter, hence the test before word[0].
    QStringList words = name.split(QLatin1Char(' '));
    for (QString &word : words)
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}

} // namespace ContactFinder
