#include "friends/magic_search_impl.hh"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <parlovox/account.hh>
#include <parlovox/call_log.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/core.hh>
#include <parlovox/participant.hh>
#include <parlovox/participant_info.hh>

#include <parlovox/address.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>

#include "friends/contact_store.hh"
#include "storage/database.hh"
#include "text/ascii.hh"
#include "text/case_fold.hh"

namespace parlovox::friends {

namespace {

// How soon a search waiting for its turn notices it was replaced.
constexpr auto WaitSlice = std::chrono::milliseconds(20);

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Plain substring tests of case-folded texts: no character of the typed text has a meaning of its own. An ASCII
// field, the common case, folds to its lower case: it is compared in place rather than folded into a copy, which
// cost most of a search through thousands of friends.
bool contains(std::string_view haystack, const std::string &needle) {
    if (needle.empty())
        return true;
    if (!isAscii(haystack))
        return text::foldCase(haystack).find(needle) != std::string::npos;
    const auto lowerEquals = [](char fromHaystack, char fromNeedle) {
        return (fromHaystack >= 'A' && fromHaystack <= 'Z' ? fromHaystack - 'A' + 'a' : fromHaystack) == fromNeedle;
    };
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), lowerEquals) != haystack.end();
}

bool addressMatches(const Address &address, const std::string &needle) {
    return contains(address.asStringUriOnly(), needle) || contains(address.getDisplayName(), needle);
}

// The number of the friend that matched, "" when another field did, nullopt when nothing did.
std::optional<std::string> friendMatch(const Friend &contact, const std::string &needle) {
    if (needle.empty() || contact.getFoldedName().find(needle) != std::string::npos ||
        contains(contact.getOrganization(), needle))
        return std::string();
    for (const auto &address : FriendAccess::addresses(contact))
        if (addressMatches(*address, needle))
            return std::string();
    for (const auto &number : contact.getPhoneNumbers())
        if (contains(number, needle))
            return number;
    return std::nullopt;
}

bool inAList(const std::shared_ptr<Friend> &contact) {
    return contact && FriendAccess::inList(*contact);
}

// The text folded in place when it is ASCII, the common case, rather than into a copy.
std::string folded(std::string text) {
    if (!isAscii(text))
        return text::foldCase(text);
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A friend's name is read where its card keeps it folded; an address's name is folded into made.
std::string_view sortName(const SearchResult &result, std::string &made) {
    if (const auto &contact = result.getFriend())
        if (const auto &name = contact->getFoldedName(); !name.empty())
            return name;
    if (const auto &address = result.getAddress()) {
        if (auto name = address->getDisplayName(); !name.empty())
            made = folded(std::move(name));
        else
            made = folded(address->getUsername().empty() ? address->asStringUriOnly() : address->getUsername());
        return made;
    }
    return result.getPhoneNumber();
}

// A friend of a list is one person whatever address found it; anyone else is known by the address, compared as
// Address::weakEqual does. A friend's key is its identity in a few bytes, short enough to need no allocation.
std::string personKey(const std::shared_ptr<Friend> &contact, const std::shared_ptr<const Address> &address) {
    if (inAList(contact) || !address) {
        const auto identity = reinterpret_cast<std::uintptr_t>(contact.get());
        std::string key(1 + sizeof identity, 'f');
        std::memcpy(key.data() + 1, &identity, sizeof identity);
        return key;
    }
    return "a" + address->getUsername() + "@" + text::asciiLower(address->getDomain()) + ":" +
           std::to_string(address->getPort());
}

// Friends of the lists first, then other people, then the typed address; each group by name.
int rank(const SearchResult &result) {
    if (inAList(result.getFriend()))
        return 0;
    return result.getSourceFlags() == MagicSearch::Request ? 2 : 1;
}

// A directory's hit: an address, the name it came with, and the friend of the lists holding that address.
struct DirectoryHit {
    std::shared_ptr<const Address> address;
    const std::string *name = nullptr;
    std::shared_ptr<Friend> contact;
};

// Gives each hit the friend ContactStore::findFriend gives its address (the first of the lists, in their order,
// that holds it), in one walk through the lists rather than one per hit: an answer of 50 people cost 50 walks
// through thousands of friends.
void findListFriends(const ContactStore &store, std::vector<DirectoryHit> &hits) {
    // Weakly equal addresses have the same user part, unless both are telephone numbers, which are compared
    // otherwise.
    std::unordered_multimap<std::string, std::size_t> byUser;
    for (std::size_t index = 0; index < hits.size(); ++index) {
        auto &hit = hits[index];
        if (hit.address->getScheme() == "tel")
            hit.contact = store.findFriend(hit.address);
        else
            byUser.emplace(hit.address->getUsername(), index);
    }
    std::size_t open = byUser.size();
    for (const auto &list : store.lists())
        for (const auto &contact : FriendListAccess::friends(*list))
            for (const auto &held : FriendAccess::addresses(*contact)) {
                if (open == 0)
                    return;
                const auto [from, to] = byUser.equal_range(held->getUsername());
                for (auto entry = from; entry != to; ++entry)
                    if (auto &hit = hits[entry->second]; !hit.contact && held->weakEqual(hit.address)) {
                        hit.contact = contact;
                        --open;
                    }
            }
}

ldap::Query queryFor(const RemoteContactDirectory &directory, const std::string &text) {
    const auto params = directory.getLdapParams();
    ldap::Query query;
    query.url = directory.getServerUrl();
    query.bindDn = params->getBindDn();
    query.password = params->getPassword();
    query.authMethod = params->getAuthMethod();
    query.tls = params->tlsEnabled();
    query.verification = params->getServerCertificatesVerificationMode();
    query.baseObject = params->getBaseObject();
    query.filterTemplate = params->getFilter();
    query.nameAttributes = ldap::splitAttributes(params->getNameAttribute());
    query.sipAttributes = ldap::splitAttributes(params->getSipAttribute());
    query.limit = directory.getLimit();
    query.timeoutSeconds = directory.getTimeout();
    query.verbose = params->getDebugLevel() == Ldap::DebugLevel::Verbose;
    query.text = text;
    return query;
}

} // namespace

void MagicSearchImpl::getContactsListAsync(const std::string &filter, const std::string &domain, int sourceFlags,
                                           Aggregation aggregation) {
    const std::uint64_t generation = ++mGeneration;
    mResults.clear();
    mResultKeys.clear();
    mMayRepeat = false;
    mPendingSources = 0;
    mDomain = domain;
    mAggregation = aggregation;
    auto store = mStore.lock();
    const std::string text = storage::cutSearchText(filter);

    if (store)
        searchLocally(*store, text, sourceFlags);

    mCurrent->store(generation);
    if (store && (sourceFlags & LdapServers) != 0) {
        for (const auto &directory : store->directories()) {
            const auto params = directory->getLdapParams();
            if (!params || !params->getEnabled() || text.size() < directory->getMinCharacters())
                continue;
            ++mPendingSources;
            auto query = queryFor(*directory, text);
            const std::string sipDomain = params->getSipDomain();
            const auto due = querySlot(directory, std::chrono::milliseconds(std::max(0, params->getDelay())));
            store->runInBackground([store = store.get(), self = weak_from_this(), current = mCurrent, generation,
                                    directory, sipDomain, due, query = std::move(query)] {
                // A search that had to wait for its turn and was replaced meanwhile asks nothing: its successor
                // takes the turn.
                if (due > Clock::now()) {
                    while (Clock::now() < due && current->load() == generation)
                        std::this_thread::sleep_for(std::min<Clock::duration>(due - Clock::now(), WaitSlice));
                    if (current->load() != generation)
                        return;
                }
                auto outcome = std::make_shared<ldap::Outcome>(ldap::run(query));
                // The store outlives this job: it waits for its jobs before it goes.
                store->post([self, generation, directory, sipDomain, outcome] {
                    if (auto search = self.lock())
                        search->directoryAnswered(generation, directory, sipDomain, *outcome);
                });
            });
        }
    }

    if (!store) {
        finishIfComplete(generation);
        return;
    }
    // Answer from the core's loop even when nothing is pending, like every other result.
    store->post([self = weak_from_this(), generation] {
        if (auto search = self.lock())
            search->finishIfComplete(generation);
    });
}

MagicSearchImpl::~MagicSearchImpl() {
    // Searches waiting for their turn end now rather than at it.
    mCurrent->store(0);
}

MagicSearchImpl::Clock::time_point MagicSearchImpl::querySlot(const std::shared_ptr<RemoteContactDirectory> &directory,
                                                              std::chrono::milliseconds delay) {
    const auto now = Clock::now();
    auto &last = mQuerySlots[directory];
    // A turn still to come belonged to the search this one replaces, which will not use it.
    if (last <= now)
        last = std::max(now, last + delay);
    return last;
}

void MagicSearchImpl::directoryAnswered(std::uint64_t generation,
                                        const std::shared_ptr<RemoteContactDirectory> &directory,
                                        const std::string &sipDomain, const ldap::Outcome &outcome) {
    if (generation != mGeneration)
        return;
    std::vector<DirectoryHit> hits;
    for (const auto &hit : outcome.hits)
        for (const auto &value : hit.sipValues)
            if (auto address = Factory::get()->createAddress(ldap::sipUriFromValue(value, sipDomain)))
                hits.push_back({std::move(address), &hit.name, nullptr});
    if (const auto store = mStore.lock())
        findListFriends(*store, hits);
    for (auto &hit : hits) {
        if (!hit.contact) {
            hit.contact = std::make_shared<Friend>();
            hit.contact->setName(*hit.name);
            hit.contact->setAddress(hit.address);
        }
        add(std::move(hit.contact), std::move(hit.address), LdapServers);
    }
    --mPendingSources;
    if (outcome.moreResults) {
        auto self = shared_from_this();
        mListeners.notify([&](MagicSearchListener &listener) { listener.onLdapHaveMoreResults(self, directory); });
    }
    finishIfComplete(generation);
}

void MagicSearchImpl::finishIfComplete(std::uint64_t generation) {
    if (generation != mGeneration || mPendingSources > 0)
        return;
    ++mGeneration; // the search is over: a late duplicate answer must not report it twice
    // The previous answer and this one's working sets are freed once the listeners have the answer, not before.
    const auto previous = std::exchange(mLastSearch, finalResults());
    const auto found = std::exchange(mResults, {});
    const auto keys = std::exchange(mResultKeys, {});
    auto self = shared_from_this();
    if (mLimited && mLastSearch.size() > mLimit) {
        mLastSearch.resize(mLimit);
        mListeners.notify([&](MagicSearchListener &listener) { listener.onMoreResultsAvailable(self, All); });
    }
    mListeners.notify([&](MagicSearchListener &listener) { listener.onSearchResultsReceived(self); });
}

void MagicSearchImpl::searchLocally(ContactStore &store, const std::string &text, int sourceFlags) {
    const std::string needle = text::foldCase(text);
    if ((sourceFlags & (Friends | FavoriteFriends | RemoteCardDAV)) != 0) {
        for (const auto &list : store.lists()) {
            // An address book is searched in its synchronised copy: its cards answer for the server.
            const int bookSource = list->getType() == FriendList::Type::CardDAV ? sourceFlags & RemoteCardDAV : 0;
            // Read in place: a copy of a list of thousands cost as much as matching it.
            for (const auto &contact : FriendListAccess::friends(*list)) {
                int sources = (sourceFlags & Friends) | bookSource;
                if (contact->getStarred())
                    sources |= sourceFlags & FavoriteFriends;
                if (sources == 0)
                    continue;
                if (auto number = friendMatch(*contact, needle))
                    addListFriend(contact, sources, std::move(*number));
            }
        }
    }
    const auto core = store.core();
    if (!core)
        return;
    const auto addressFound = [&](const std::shared_ptr<const Address> &address, int source) {
        if (!address)
            return;
        auto contact = store.findFriend(address);
        if (addressMatches(*address, needle) || (contact && friendMatch(*contact, needle)))
            add(std::move(contact), address, source);
    };
    // A conference's or a conference room's own address is not one of the people met there: its members are.
    if ((sourceFlags & CallLogs) != 0)
        for (const auto &callLog : core->getCallLogs())
            if (!callLog->wasConference())
                addressFound(callLog->getRemoteAddress(), CallLogs);
    if ((sourceFlags & ChatRooms) != 0)
        for (const auto &account : core->getAccountList())
            for (const auto &room : account->getChatRooms()) {
                if (!room->hasCapability(static_cast<int>(ChatRoom::Capabilities::Conference))) {
                    addressFound(room->getPeerAddress(), ChatRooms);
                    continue;
                }
                for (const auto &participant : room->getParticipants())
                    if (participant)
                        addressFound(participant->getAddress(), ChatRooms);
            }
    if ((sourceFlags & ConferencesInfo) != 0)
        for (const auto &account : core->getAccountList()) {
            const auto own = account->getParams() ? account->getParams()->getIdentityAddress() : nullptr;
            for (const auto &info : account->getConferenceInformationList()) {
                std::vector<std::shared_ptr<const Address>> people{info->getOrganizer()};
                for (const auto &participant : info->getParticipantInfos())
                    people.push_back(participant->getAddress());
                // The meetings of an account name it too: it is not one of the people it met.
                for (const auto &address : people)
                    if (address && !(own && address->weakEqual(own)))
                        addressFound(address, ConferencesInfo);
            }
        }
    if ((sourceFlags & Request) != 0 && !text.empty()) {
        if (auto address = core->interpretUrl(text, false); address && address->isValid())
            add(store.findFriend(address), address, Request);
    }
}

// One result per friend or address and source; sources that find the same one again add nothing.
void MagicSearchImpl::add(std::shared_ptr<Friend> contact, std::shared_ptr<const Address> address, int source,
                          std::string phoneNumber) {
    std::string key = personKey(contact, address);
    key.append(reinterpret_cast<const char *>(&source), sizeof source);
    if (!mResultKeys.insert(key).second)
        return;
    mMayRepeat = true;
    mResults.push_back(
        std::make_shared<SearchResult>(std::move(contact), std::move(address), source, std::move(phoneNumber)));
}

void MagicSearchImpl::addListFriend(const std::shared_ptr<Friend> &contact, int sources, std::string phoneNumber) {
    mResults.push_back(std::make_shared<SearchResult>(contact, contact->getAddress(), sources, std::move(phoneNumber)));
}

std::list<std::shared_ptr<SearchResult>> MagicSearchImpl::finalResults() {
    std::vector<std::shared_ptr<SearchResult>> kept;
    kept.reserve(mResults.size());
    // Nobody to merge when each person came once, as when only the lists' friends answered.
    const bool merge = mAggregation == Aggregation::Friend && mMayRepeat;
    std::unordered_map<std::string, std::size_t> byPerson;
    if (merge)
        byPerson.reserve(mResults.size());
    for (auto &result : mResults) {
        const auto &address = result->getAddress();
        if (!mDomain.empty() && address && text::asciiLower(address->getDomain()) != text::asciiLower(mDomain))
            continue;
        if (merge) {
            const auto [found, added] = byPerson.emplace(personKey(result->getFriend(), address), kept.size());
            if (!added) {
                auto &same = kept[found->second];
                same = std::make_shared<SearchResult>(same->getFriend() ? same->getFriend() : result->getFriend(),
                                                      same->getAddress() ? same->getAddress() : address,
                                                      same->getSourceFlags() | result->getSourceFlags(),
                                                      same->getPhoneNumber().empty() ? result->getPhoneNumber()
                                                                                     : same->getPhoneNumber());
                continue;
            }
        }
        kept.push_back(std::move(result));
    }
    // Each key is made once, and a friend's folded name is not even copied: folding a name per comparison cost more
    // than the search itself. The sort moves positions, not the keys.
    struct Key {
        int rank = 0;
        std::string_view name;
        std::string made;
    };
    // Made in place, so that no key moves and each view stays on its own text.
    std::vector<Key> keys(kept.size());
    for (std::size_t index = 0; index < kept.size(); ++index) {
        auto &key = keys[index];
        key.rank = rank(*kept[index]);
        key.name = sortName(*kept[index], key.made);
    }
    std::vector<std::size_t> order(kept.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t left, std::size_t right) {
        const auto &a = keys[left];
        const auto &b = keys[right];
        return a.rank != b.rank ? a.rank < b.rank : a.name < b.name;
    });
    std::list<std::shared_ptr<SearchResult>> sorted;
    for (const auto position : order)
        sorted.push_back(std::move(kept[position]));
    return sorted;
}

} // namespace parlovox::friends
