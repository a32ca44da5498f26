#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>

#include <parlovox/magic_search.hh>

#include "core/listener_list.hh"
#include "ldap/directory_query.hh"

namespace parlovox::friends {

class ContactStore;

// Searches the friend lists, call logs, chat rooms and the typed address at once and every enabled LDAP directory on
// a background thread; reports when all sources answered, merged, ordered and cut to the limit.
class MagicSearchImpl final : public MagicSearch, public std::enable_shared_from_this<MagicSearchImpl> {
public:
    explicit MagicSearchImpl(std::weak_ptr<ContactStore> store) : mStore(std::move(store)) {}

    void setLimitedSearch(bool limited) override { mLimited = limited; }
    bool getLimitedSearch() const override { return mLimited; }
    void setSearchLimit(unsigned limit) override { mLimit = limit; }
    unsigned getSearchLimit() const override { return mLimit; }

    void getContactsListAsync(const std::string &filter, const std::string &domain, int sourceFlags,
                              Aggregation aggregation) override;
    std::list<std::shared_ptr<SearchResult>> getLastSearch() const override { return mLastSearch; }

    void addListener(std::shared_ptr<MagicSearchListener> listener) override { mListeners.add(std::move(listener)); }
    void removeListener(std::shared_ptr<MagicSearchListener> listener) override { mListeners.remove(listener); }

private:
    void directoryAnswered(std::uint64_t generation, const std::shared_ptr<RemoteContactDirectory> &directory,
                           const std::string &sipDomain, const ldap::Outcome &outcome);
    void finishIfComplete(std::uint64_t generation);
    void searchLocally(ContactStore &store, const std::string &text, int sourceFlags);
    void add(std::shared_ptr<Friend> contact, std::shared_ptr<const Address> address, int source,
             std::string phoneNumber = {});
    // Results the domain keeps, merged and in their order.
    std::list<std::shared_ptr<SearchResult>> finalResults();

    std::weak_ptr<ContactStore> mStore;
    core::ListenerList<MagicSearchListener> mListeners;
    bool mLimited = false;
    unsigned mLimit = 30;
    std::uint64_t mGeneration = 0;
    int mPendingSources = 0;
    std::string mDomain;
    Aggregation mAggregation = Aggregation::None;
    std::list<std::shared_ptr<SearchResult>> mResults;
    std::unordered_set<std::string> mResultKeys;
    std::list<std::shared_ptr<SearchResult>> mLastSearch;
};

} // namespace parlovox::friends
