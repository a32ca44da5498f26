/*
 * Turns one contact search into an asynchronous engine request and spreads its answer. search sets
 * the limit, strips the sources the settings rule out and returns at once; the results arrive
 * later in onSearchResultsReceived. That method passes them to the signal's receivers first, then
 * stores each contact's address in FriendsManager and hands LDAP hits to
 * updateFriendListWithFriend, which keeps the list free of a second entry for the same address or
 * number.
 */
#include "MagicSearchModel.hpp"

#include "FriendLists.hpp"
#include "FriendsManager.hpp"
#include "Thread.hpp"
#include "models/core/CoreModel.hpp"
#include "models/setting/SettingsModel.hpp"

#include <QDebug>

#include <parlovox/address.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>

MagicSearchModel::MagicSearchModel(const std::shared_ptr<parlovox::MagicSearch> &search, QObject *parent)
    : ::Listener<parlovox::MagicSearch, parlovox::MagicSearchListener>(search) {
    setParent(parent);
    Thread::mustBeInParlovoxThread(QString::fromLatin1(gClassName));
}

MagicSearchModel::~MagicSearchModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + QString::fromLatin1(gClassName));
}

std::shared_ptr<MagicSearchModel> MagicSearchModel::create(const std::shared_ptr<parlovox::MagicSearch> &search) {
    std::shared_ptr<MagicSearchModel> model(new MagicSearchModel(search),
                                            [](MagicSearchModel *object) { object->deleteLater(); });
    // Needs the shared pointer that owns the model, so it cannot be done in the constructor.
    model->setListener(model);
    return model;
}

void MagicSearchModel::search(const QString &filter, int sourceFlags, ParlovoxEnums::MagicSearchAggregation aggregation,
                              int maxResults) {
    mLastSearch = filter;
    setMaxResults(maxResults);
    const auto settings = SettingsModel::getInstance();
    // Without settings nothing is stripped: the minimum is 0 and the LDAP test below fails.
    const int cardDavMinimum = settings ? settings->getCardDAVMinCharResearch() : 0;
    constexpr int Ldap = parlovox::MagicSearch::LdapServers;
    constexpr int CardDav = parlovox::MagicSearch::RemoteCardDAV;
    const bool everything = filter.isEmpty() || filter == QStringLiteral("*");
    if (everything) {
        if ((sourceFlags & Ldap) && settings && !settings->getSyncLdapContacts())
            sourceFlags &= ~Ldap;
        // The length test further down would not catch every case: with a minimum of 1, "*" is one
        // character long and would pass it, although it asks for everything.
        if ((sourceFlags & CardDav) && cardDavMinimum > 0)
            sourceFlags &= ~CardDav;
    }
    // With a minimum of 3, "al" leaves the CardDAV servers out and "ali" asks them. The other
    // sources are searched either way.
    if ((sourceFlags & CardDav) && filter.size() < cardDavMinimum)
        sourceFlags &= ~CardDav;
    qInfo().noquote() << log().arg("Searching ") << filter << " from " << sourceFlags << " with limit " << maxResults;
    mMonitor->getContactsListAsync(filter == QStringLiteral("*") ? std::string() : filter.toStdString(), std::string(),
                                   sourceFlags, ParlovoxEnums::toSdk(aggregation));
}

void MagicSearchModel::setMaxResults(int maxResults) {
    const bool limited = mMonitor->getLimitedSearch();
    // Zero and all negative values mean the same state, so going from -1 to 0 changes nothing and
    // emits nothing.
    if ((maxResults > 0 && limited && mMonitor->getSearchLimit() == static_cast<unsigned>(maxResults)) ||
        (maxResults <= 0 && !limited))
        return;
    mMonitor->setLimitedSearch(maxResults > 0);
    if (maxResults > 0)
        mMonitor->setSearchLimit(static_cast<unsigned>(maxResults));
    // Carries the value as passed: going from 50 to 0 emits 0, while getMaxResults then returns
    // -1.
    emit maxResultsChanged(maxResults);
}

int MagicSearchModel::getMaxResults() const {
    return mMonitor->getLimitedSearch() ? static_cast<int>(mMonitor->getSearchLimit()) : -1;
}

void MagicSearchModel::onSearchResultsReceived(const std::shared_ptr<parlovox::MagicSearch> &magicSearch) {
    // Read in place: the answer stays as it is until the next one, and a copy of thousands cost milliseconds.
    const auto &results = magicSearch->getLastSearch();
    qInfo().noquote() << log().arg(
        QStringLiteral("SDK send callback: onSearchResultsReceived : %1 results.").arg(results.size()));
    FriendLists::appList();
    const auto ldapList = FriendLists::ldapList();
    // Receivers connected directly run before the loop below, so the caches and the LDAP list do
    // not hold these results yet.
    emit searchResultsReceived(results);
    const auto cache = FriendsManager::getInstance();
    for (const auto &result : results) {
        const auto contact = result ? result->getFriend() : nullptr;
        if (!contact)
            continue;
        if (const auto address = contact->getAddress()) {
            // Logged for the contacts the cache had to look at, not for the thousands each search meets again.
            if (cache->keepFoundFriend(address, contact))
                qDebug().noquote() << log().arg("friend exists, append to unknown map");
        }
        const auto list = contact->getFriendList();
        // A contact already in the application's own list stays there only; one that is in another
        // list, or in none, goes on to the LDAP list.
        if (result->hasSourceFlag(parlovox::MagicSearch::LdapServers) &&
            (!list || list->getDisplayName() != FriendLists::AppListName))
            updateFriendListWithFriend(contact, ldapList);
    }
}

void MagicSearchModel::onMoreResultsAvailable(const std::shared_ptr<parlovox::MagicSearch> &magicSearch,
                                              parlovox::MagicSearch::Source source) {
    Q_UNUSED(magicSearch)
    Q_UNUSED(source)
}

void MagicSearchModel::updateFriendListWithFriend(const std::shared_ptr<parlovox::Friend> &contact,
                                                  const std::shared_ptr<parlovox::FriendList> &friendList) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!friendList || FriendLists::contains(friendList, contact))
        return;
    // Swaps the stored friend for the one just found. No friendCreated is emitted for it, as the
    // entry is not a new one.
    const auto replace = [&](const std::shared_ptr<parlovox::Friend> &old) {
        friendList->removeFriend(old);
        friendList->addFriend(contact);
    };
    // Addresses are tried before phone numbers and the first match ends the method, so at most one
    // old friend is replaced, even if the contact's other addresses or numbers match further
    // entries.
    for (const auto &address : contact->getAddresses()) {
        if (auto old = friendList->findFriendByAddress(address)) {
            replace(old);
            return;
        }
    }
    for (const auto &number : contact->getPhoneNumbers()) {
        if (auto old = friendList->findFriendByPhoneNumber(number)) {
            replace(old);
            return;
        }
    }
    qInfo().noquote() << log().arg("Adding Friend:") << static_cast<const void *>(contact.get());
    friendList->addFriend(contact);
    // FriendsManager listens to this signal: it drops the unknown entry that
    // onSearchResultsReceived has just stored for the contact, and the next search stores it
    // again.
    if (auto coreModel = CoreModel::getInstance())
        emit coreModel->friendCreated(contact);
}
