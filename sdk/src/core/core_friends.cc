/*
 * Ties the core to its contact store: friend lists, address book synchronisation, watched presence
 * and LDAP directories. Nearly all of it goes through contacts(), which opens the store on first
 * use and fills it with the directories found in the configuration. Changes to lists or to the
 * subscription switch end in refreshFriendSubscriptions(), which prods the accounts;
 * watchedPresences() gives the addresses to watch, and presenceNotified() carries a received
 * presence back to the matching friends and the listeners. Directory changes go the other way,
 * from the store into numbered configuration sections.
 */
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <parlovox/address.hh>
#include <parlovox/config.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>
#include <parlovox/magic_search.hh>
#include <parlovox/presence.hh>

#include "account/account_impl.hh"
#include "carddav/address_book_sync.hh"
#include "config/file_config.hh"
#include "core/core_impl.hh"
#include "friends/contact_store.hh"
#include "friends/magic_search_impl.hh"
#include "storage/database.hh"

namespace parlovox::core {

// Opens the store on the first call and returns the same one afterwards. It is const so that plain
// queries can use it, while the store needs a way to post tasks to the core, hence the const_cast.
friends::ContactStore &CoreImpl::contacts() const {
    if (!mContacts) {
        const std::vector<storage::Schema> schemas{friends::ContactStore::schema()};
        // Without a data directory the contacts live in memory and are gone when the store is
        // closed.
        auto db = mDataDir.empty() ? storage::Database::openInMemory(schemas) : areaDatabase(schemas);
        auto *self = const_cast<CoreImpl *>(this);
        mContacts = friends::ContactStore::open(
            std::move(db), [self](EventQueue::Task task) { self->post(task); }, self->weak_from_this());
        // Must come after mContacts is set: loadDirectories() adds to mContacts directly.
        loadDirectories();
    }
    return *mContacts;
}

namespace {
constexpr auto DirectorySectionPrefix = "ldap_";

// Lists the directory sections by number, not by text, so "ldap_2" comes before "ldap_10". Both
// loading and clearing go through this list, so a section it skips is neither read nor wiped.
std::vector<std::string> directorySections(const Config &config) {
    std::vector<std::pair<int, std::string>> numbered;
    for (const auto &section : config.getSectionsNamesList()) {
        if (section.rfind(DirectorySectionPrefix, 0) != 0)
            continue;
        const std::string number = section.substr(std::string(DirectorySectionPrefix).size());
        // Sections such as "ldap_", "ldap_x" or "ldap_1234567" are passed over. The limit of six
        // digits keeps std::stoi below from throwing on a number too large for an int.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 6)
            continue;
        numbered.emplace_back(std::stoi(number), section);
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> sections;
    for (const auto &entry : numbered)
        sections.push_back(entry.second);
    return sections;
}

// Negative entries would turn into huge values when made unsigned, so they give the fallback: with
// a fallback of 5, a stored -1 reads as 5 and a stored 0 stays 0.
unsigned readUnsigned(const Config &config, const std::string &section, const std::string &key, unsigned fallback) {
    const int value = config.getInt(section, key, static_cast<int>(fallback));
    return value < 0 ? fallback : static_cast<unsigned>(value);
}
} // namespace

// Rebuilds the directories from their sections. Each missing key keeps the value a fresh
// LdapParams or directory starts with, as that value is passed as the default.
void CoreImpl::loadDirectories() const {
    if (!mConfig)
        return;
    const Config &config = *mConfig;
    for (const auto &section : directorySections(config)) {
        auto params = std::make_shared<LdapParams>();
        params->setEnabled(config.getBool(section, "enabled", params->getEnabled()));
        params->setBindDn(config.getString(section, "bind_dn", params->getBindDn()));
        params->setPassword(config.getString(section, "password", params->getPassword()));
        params->setAuthMethod(static_cast<Ldap::AuthMethod>(
            config.getInt(section, "auth_method", static_cast<int>(params->getAuthMethod()))));
        params->enableTls(config.getBool(section, "tls", params->tlsEnabled()));
        params->setServerCertificatesVerificationMode(static_cast<Ldap::CertVerificationMode>(config.getInt(
            section, "verification_mode", static_cast<int>(params->getServerCertificatesVerificationMode()))));
        params->setBaseObject(config.getString(section, "base_object", params->getBaseObject()));
        params->setFilter(config.getString(section, "filter", params->getFilter()));
        params->setDelay(config.getInt(section, "delay", params->getDelay()));
        params->setNameAttribute(config.getString(section, "name_attribute", params->getNameAttribute()));
        params->setSipAttribute(config.getString(section, "sip_attribute", params->getSipAttribute()));
        params->setSipDomain(config.getString(section, "sip_domain", params->getSipDomain()));
        params->setDebugLevel(config.getBool(section, "debug", false) ? Ldap::DebugLevel::Verbose
                                                                      : Ldap::DebugLevel::Off);
        auto directory = std::make_shared<RemoteContactDirectory>(config.getString(section, "server_url", ""), params);
        // These three have their defaults in the directory itself, so it has to exist before they
        // can be read.
        directory->setLimit(readUnsigned(config, section, "limit", directory->getLimit()));
        directory->setTimeout(readUnsigned(config, section, "timeout", directory->getTimeout()));
        directory->setMinCharacters(readUnsigned(config, section, "min_characters", directory->getMinCharacters()));
        mContacts->addDirectory(directory);
    }
}

// Writes the whole set anew instead of patching one section. The store must already be open when
// this is called, as it is after the addDirectory() or removeDirectory() of the callers: opened
// from the loop below, it would load its directories from sections that were just cleared.
void CoreImpl::storeDirectories() {
    if (!mConfig)
        return;
    Config &config = *mConfig;
    // Old sections go first, so that a shorter set leaves no stale one behind. With three
    // directories and the middle one removed, ldap_0 to ldap_2 are cleared and then ldap_0 and
    // ldap_1 written.
    for (const auto &section : directorySections(config))
        config.cleanSection(section);
    int index = 0;
    for (const auto &directory : contacts().directories()) {
        const auto params = directory->getLdapParams();
        // Numbers run from 0 without gaps in the store's order, which is the order
        // directorySections() gives back at the next load.
        const std::string section = DirectorySectionPrefix + std::to_string(index++);
        config.setString(section, "server_url", directory->getServerUrl());
        config.setInt(section, "limit", static_cast<int>(directory->getLimit()));
        config.setInt(section, "timeout", static_cast<int>(directory->getTimeout()));
        config.setInt(section, "min_characters", static_cast<int>(directory->getMinCharacters()));
        config.setBool(section, "enabled", params->getEnabled());
        config.setString(section, "bind_dn", params->getBindDn());
        // The configuration file is readable by its user only.
        config.setString(section, "password", params->getPassword());
        config.setInt(section, "auth_method", static_cast<int>(params->getAuthMethod()));
        config.setBool(section, "tls", params->tlsEnabled());
        config.setInt(section, "verification_mode", static_cast<int>(params->getServerCertificatesVerificationMode()));
        config.setString(section, "base_object", params->getBaseObject());
        config.setString(section, "filter", params->getFilter());
        config.setInt(section, "delay", params->getDelay());
        config.setString(section, "name_attribute", params->getNameAttribute());
        config.setString(section, "sip_attribute", params->getSipAttribute());
        config.setString(section, "sip_domain", params->getSipDomain());
        config.setBool(section, "debug", params->getDebugLevel() == Ldap::DebugLevel::Verbose);
    }
}

std::shared_ptr<Friend> CoreImpl::createFriend() {
    return std::make_shared<Friend>();
}

std::shared_ptr<Friend> CoreImpl::findFriend(std::shared_ptr<const Address> address) const {
    return contacts().findFriend(address);
}

std::shared_ptr<FriendList> CoreImpl::createFriendList() {
    return std::make_shared<FriendList>();
}

// The accounts are prodded because the new list may bring addresses to watch.
void CoreImpl::addFriendList(std::shared_ptr<FriendList> list) {
    contacts().addList(list);
    refreshFriendSubscriptions();
}

// A list the store does not hold is ignored, so listeners hear of a removal only for a list that
// was there. They are told last, when the store no longer has it.
void CoreImpl::removeFriendList(std::shared_ptr<FriendList> list) {
    const auto lists = contacts().lists();
    if (std::find(lists.begin(), lists.end(), list) == lists.end())
        return;
    contacts().removeList(list);
    refreshFriendSubscriptions();
    auto self = shared_from_this();
    mListeners.notify([&](CoreListener &listener) { listener.onFriendListRemoved(self, list); });
}

std::shared_ptr<FriendList> CoreImpl::getFriendListByName(const std::string &name) const {
    return contacts().listByName(name);
}

std::list<std::shared_ptr<FriendList>> CoreImpl::getFriendsLists() const {
    return contacts().lists();
}

// The search gets a weak reference, so it does not keep the store open by itself.
std::shared_ptr<MagicSearch> CoreImpl::createMagicSearch() {
    return std::make_shared<friends::MagicSearchImpl>(contacts().weak_from_this());
}

// Runs at most one synchronisation per list. Requests made while one is running are folded into a
// single further run: three calls during a run lead to one more, not three.
void CoreImpl::synchronizeAddressBook(std::shared_ptr<FriendList> list) {
    if (!list)
        return;
    if (mAddressBookSyncs.count(list.get())) {
        mAddressBookResyncs.insert(list.get());
        return;
    }
    // An address book's record has no SIP domain (the program stores it so); its password is kept for Basic.
    auto credentials = [this](const std::string &realm) -> std::optional<carddav::Credentials> {
        // The first record that fits wins. One with an empty realm answers to whatever realm the
        // server names, so its place in the list matters when another record names the realm
        // exactly.
        for (const auto &info : mAuth.list())
            if (info->getDomain().empty() && !info->getPassword().empty() &&
                (info->getRealm().empty() || info->getRealm() == realm))
                return carddav::Credentials{info->getUsername(), info->getPassword()};
        return std::nullopt;
    };
    // The pointer serves only as a key for the two containers. The callback reaches the list
    // through the weak reference instead, so a list dropped in the meantime is not synchronised
    // again.
    const FriendList *key = list.get();
    std::weak_ptr<FriendList> weakList = list;
    auto sync = std::make_shared<carddav::AddressBookSync>(list, httpClient(), credentials, [this, key, weakList] {
        // Not from inside the finishing sync's own call chain.
        post([this, key, weakList] {
            // The running entry has to go before the repeat, or synchronizeAddressBook() would
            // take the list as still busy and merely note another request.
            mAddressBookSyncs.erase(key);
            if (mAddressBookResyncs.erase(key))
                if (auto again = weakList.lock())
                    synchronizeAddressBook(again);
        });
    });
    // Registered before the start, so that a request arriving from within start() already finds
    // the entry.
    mAddressBookSyncs.emplace(key, sync);
    sync->start();
}

void CoreImpl::enableFriendListSubscription(bool enabled) {
    mFriendSubscriptions = enabled;
    refreshFriendSubscriptions();
}

// Has each account look at its presence again. The loop runs over a copy, so a change to mAccounts
// on the way cannot invalidate it.
void CoreImpl::refreshFriendSubscriptions() {
    const auto accounts = mAccounts;
    for (const auto &account : accounts)
        account->presenceChanged();
}

// Gives the addresses whose presence this account should watch: none unless subscriptions are on
// and it is the default account, so that two accounts do not both watch the same friends. The set
// sorts them and drops repeats, so an address shared by two friends appears once.
std::vector<std::string> CoreImpl::watchedPresences(const account::AccountImpl &account) const {
    std::set<std::string> watched;
    if (!mFriendSubscriptions || !mDefaultAccount || mDefaultAccount.get() != &account)
        return {};
    for (const auto &list : contacts().lists()) {
        if (!list->subscriptionsEnabled())
            continue;
        for (const auto &contact : list->getFriends()) {
            for (const auto &address : contact->getAddresses()) {
                // The reduction to a bare URI is done on a clone, since the friend's own address
                // must keep its display name.
                auto plain = address->clone();
                plain->clean();
                plain->setDisplayName("");
                watched.insert(plain->asStringUriOnly());
            }
        }
    }
    return {watched.begin(), watched.end()};
}

// Hands a received presence to each friend having that address, list by list. A URI that cannot be
// parsed is dropped.
void CoreImpl::presenceNotified(const std::string &uri, const std::shared_ptr<PresenceModel> &model) {
    const auto address = Factory::get()->createAddress(uri);
    if (!address)
        return;
    auto self = shared_from_this();
    for (const auto &list : contacts().lists()) {
        std::list<std::shared_ptr<Friend>> changed;
        for (const auto &contact : list->getFriends()) {
            if (!contact->hasAddress(address))
                continue;
            // The friend takes the new presence before the listeners run, so they can read it from
            // the friend they are given.
            friends::FriendAccess::presenceReceived(*contact, model);
            mListeners.notify([&](CoreListener &listener) {
                listener.onNotifyPresenceReceivedForUriOrTel(self, contact, uri, model);
                listener.onNotifyPresenceReceived(self, contact);
            });
            changed.push_back(contact);
        }
        // The list's own listeners get one call with the whole batch. If two of its friends share
        // the address, each core listener is called four times, twice per friend, and each list
        // listener once.
        if (!changed.empty())
            friends::FriendListAccess::notify(
                *list, [&](FriendListListener &listener) { listener.onPresenceReceived(list, changed); });
    }
}

std::shared_ptr<LdapParams> CoreImpl::createLdapParams() {
    return std::make_shared<LdapParams>();
}

// The directory starts with an empty server URL and is not in use yet; addRemoteContactDirectory()
// puts it in the store and saves it.
std::shared_ptr<RemoteContactDirectory> CoreImpl::createLdapRemoteContactDirectory(std::shared_ptr<LdapParams> params) {
    if (!params)
        return nullptr;
    return std::make_shared<RemoteContactDirectory>(std::string(), std::move(params));
}

void CoreImpl::addRemoteContactDirectory(std::shared_ptr<RemoteContactDirectory> directory) {
    contacts().addDirectory(directory);
    storeDirectories();
}

// The remaining directories are saved under new numbers, so a section name is no lasting identity
// for a directory.
void CoreImpl::removeRemoteContactDirectory(std::shared_ptr<RemoteContactDirectory> directory) {
    contacts().removeDirectory(directory);
    storeDirectories();
}

std::list<std::shared_ptr<RemoteContactDirectory>> CoreImpl::getRemoteContactDirectories() const {
    return contacts().directories();
}

} // namespace parlovox::core
