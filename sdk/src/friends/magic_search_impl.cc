#include "friends/magic_search_impl.hh"

#include <algorithm>
#include <cctype>

#include <parlovox/address.hh>
#include <parlovox/factory.hh>
#include <parlovox/friend.hh>
#include <parlovox/friend_list.hh>
#include <parlovox/ldap.hh>

#include "friends/contact_store.hh"
#include "storage/database.hh"

namespace parlovox::friends {

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool friendMatches(const Friend &contact, const std::string &needle) {
    if (needle.empty() || lowered(contact.getName()).find(needle) != std::string::npos)
        return true;
    const auto addresses = contact.getAddresses();
    return std::any_of(addresses.begin(), addresses.end(), [&](const auto &address) {
        return lowered(address->asStringUriOnly()).find(needle) != std::string::npos;
    });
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
    (void)domain, (void)aggregation;
    const std::uint64_t generation = ++mGeneration;
    mResults.clear();
    mPendingSources = 0;
    auto store = mStore.lock();
    const std::string text = storage::cutSearchText(filter);

    if (store && (sourceFlags & Friends) != 0) {
        const std::string needle = lowered(text);
        for (const auto &list : store->lists())
            for (const auto &contact : list->getFriends())
                if (friendMatches(*contact, needle))
                    mResults.push_back(std::make_shared<SearchResult>(contact, contact->getAddress(), Friends));
    }

    if (store && (sourceFlags & LdapServers) != 0) {
        for (const auto &directory : store->directories()) {
            const auto params = directory->getLdapParams();
            if (!params || !params->getEnabled() || text.size() < directory->getMinCharacters())
                continue;
            ++mPendingSources;
            auto query = queryFor(*directory, text);
            const std::string sipDomain = params->getSipDomain();
            store->runInBackground([store = store.get(), self = weak_from_this(), generation, directory, sipDomain,
                                    query = std::move(query)] {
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

void MagicSearchImpl::directoryAnswered(std::uint64_t generation,
                                        const std::shared_ptr<RemoteContactDirectory> &directory,
                                        const std::string &sipDomain, const ldap::Outcome &outcome) {
    if (generation != mGeneration)
        return;
    auto store = mStore.lock();
    for (const auto &hit : outcome.hits) {
        for (const auto &value : hit.sipValues) {
            auto address = Factory::get()->createAddress(ldap::sipUriFromValue(value, sipDomain));
            if (!address)
                continue;
            auto contact = store ? store->findFriend(address) : nullptr;
            if (!contact) {
                contact = std::make_shared<Friend>();
                contact->setName(hit.name);
                contact->setAddress(address);
            }
            mResults.push_back(std::make_shared<SearchResult>(contact, address, LdapServers));
        }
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
    mLastSearch = std::move(mResults);
    mResults.clear();
    if (mLimited && mLastSearch.size() > mLimit)
        mLastSearch.resize(mLimit);
    auto self = shared_from_this();
    mListeners.notify([&](MagicSearchListener &listener) { listener.onSearchResultsReceived(self); });
}

} // namespace parlovox::friends
