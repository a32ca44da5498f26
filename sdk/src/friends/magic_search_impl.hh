#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <parlovox/magic_search.hh>

#include "core/listener_list.hh"
#include "ldap/directory_query.hh"

namespace parlovox::friends {

class ContactStore;

// Searches the friend lists, call logs, chat rooms, meetings and the typed address at once and every enabled LDAP
// directory on a background thread, at most once per the directory's delay; reports when all sources answered,
// merged, ordered and cut to the limit.
class MagicSearchImpl final : public MagicSearch, public std::enable_shared_from_this<MagicSearchImpl> {
public:
    explicit MagicSearchImpl(std::weak_ptr<ContactStore> store) : mStore(std::move(store)) {}
    ~MagicSearchImpl() override;

    void setLimitedSearch(bool limited) override { mLimited = limited; }
    bool getLimitedSearch() const override { return mLimited; }
    void setSearchLimit(unsigned limit) override { mLimit = limit; }
    unsigned getSearchLimit() const override { return mLimit; }

    void getContactsListAsync(const std::string &filter, const std::string &domain, int sourceFlags,
                              Aggregation aggregation) override;
    const std::list<std::shared_ptr<SearchResult>> &getLastSearch() const override { return mLastSearch; }

    void addListener(std::shared_ptr<MagicSearchListener> listener) override { mListeners.add(std::move(listener)); }
    void removeListener(std::shared_ptr<MagicSearchListener> listener) override { mListeners.remove(listener); }

private:
    using Clock = std::chrono::steady_clock;
    // When this search may query directory: now, or once delay has passed since its last query.
    Clock::time_point querySlot(const std::shared_ptr<RemoteContactDirectory> &directory,
                                std::chrono::milliseconds delay);
    void directoryAnswered(std::uint64_t generation, const std::shared_ptr<RemoteContactDirectory> &directory,
                           const std::string &sipDomain, const ldap::Outcome &outcome);
    void finishIfComplete(std::uint64_t generation);
    void searchLocally(ContactStore &store, const std::string &text, int sourceFlags);
    void add(std::shared_ptr<Friend> contact, std::shared_ptr<const Address> address, int source,
             std::string phoneNumber = {});
    // A friend found by the walk through its own list, which meets each friend once: no key is needed to tell it
    // from an earlier result.
    void addListFriend(const std::shared_ptr<Friend> &contact, int sources, std::string phoneNumber);
    // Results the domain keeps, merged and in their order.
    std::list<std::shared_ptr<SearchResult>> finalResults();

    std::weak_ptr<ContactStore> mStore;
    core::ListenerList<MagicSearchListener> mListeners;
    bool mLimited = false;
    unsigned mLimit = 30;
    std::uint64_t mGeneration = 0;
    // The generation of the latest search, read by the directory queries waiting for their turn; 0 once this goes.
    std::shared_ptr<std::atomic<std::uint64_t>> mCurrent = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::map<std::weak_ptr<RemoteContactDirectory>, Clock::time_point, std::owner_less<>> mQuerySlots;
    int mPendingSources = 0;
    std::string mDomain;
    Aggregation mAggregation = Aggregation::None;
    // Moved into the answer: freeing what is left costs nothing per result.
    std::vector<std::shared_ptr<SearchResult>> mResults;
    std::unordered_set<std::string> mResultKeys;
    // Whether a person may have more than one result: only results added with a key can repeat one.
    bool mMayRepeat = false;
    std::list<std::shared_ptr<SearchResult>> mLastSearch;
};

} // namespace parlovox::friends
