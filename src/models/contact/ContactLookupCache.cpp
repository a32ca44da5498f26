#include "ContactLookupCache.hpp"

#include "Thread.hpp"

#include <functional>

#include <parlovox/address.hh>
#include <parlovox/core.hh>
#include <parlovox/friend.hh>
#include <parlovox/magic_search.hh>

namespace {

class SearchAnswer : public parlovox::MagicSearchListener {
public:
    explicit SearchAnswer(std::function<void(const std::shared_ptr<parlovox::MagicSearch> &)> handler)
        : mHandler(std::move(handler)) {}
    void onSearchResultsReceived(const std::shared_ptr<parlovox::MagicSearch> &search) override { mHandler(search); }

private:
    std::function<void(const std::shared_ptr<parlovox::MagicSearch> &)> mHandler;
};

} // namespace

ContactLookupCache &ContactLookupCache::instance(const std::shared_ptr<parlovox::Core> &core) {
    Thread::mustBeInParlovoxThread(QStringLiteral("ContactLookupCache::instance"));
    static std::unique_ptr<ContactLookupCache> current;
    if (!current || current->mCore.lock() != core)
        current.reset(new ContactLookupCache(core));
    return *current;
}

void ContactLookupCache::appendKnownFriend(const QString &key, std::shared_ptr<parlovox::Friend> contact) {
    mKnownFriends.insert(key, std::move(contact));
}

void ContactLookupCache::appendUnknownFriend(const QString &key, std::shared_ptr<parlovox::Friend> contact) {
    mUnknownFriends.insert(key, std::move(contact));
}

void ContactLookupCache::searchDirectories(const QString &text, int sourceFlags, int maxResults) {
    auto core = mCore.lock();
    if (!core)
        return;
    auto search = core->createMagicSearch();
    search->setLimitedSearch(true);
    search->setSearchLimit(static_cast<unsigned>(maxResults));
    // The cache holds the search until it answers, and the search holds this listener: a new core drops all three.
    auto listener = std::make_shared<SearchAnswer>([this](const std::shared_ptr<parlovox::MagicSearch> &answered) {
        for (const auto &result : answered->getLastSearch()) {
            if (result->getFriend() && result->getAddress())
                appendUnknownFriend(QString::fromStdString(result->getAddress()->asStringUriOnly()),
                                    result->getFriend());
        }
        mSearches.remove(answered);
    });
    search->addListener(listener);
    mSearches.push_back(search);
    search->getContactsListAsync(text.toStdString(), std::string(), sourceFlags,
                                 parlovox::MagicSearch::Aggregation::Friend);
}
