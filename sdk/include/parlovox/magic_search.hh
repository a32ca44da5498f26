#pragma once

#include <list>
#include <memory>
#include <string>

#include <parlovox/listener.hh>

namespace parlovox {

class Address;
class Friend;
class MagicSearchListener;
class RemoteContactDirectory;

// One hit of a contact search.
class SearchResult {
public:
    SearchResult(std::shared_ptr<Friend> contact, std::shared_ptr<const Address> address, int sourceFlags,
                 std::string phoneNumber = {})
        : mFriend(std::move(contact)), mAddress(std::move(address)), mPhoneNumber(std::move(phoneNumber)),
          mSourceFlags(sourceFlags) {}

    // The stored friend of the address when there is one; for directory hits a friend in no list; null for an
    // address no friend has.
    const std::shared_ptr<Friend> &getFriend() const { return mFriend; }
    const std::shared_ptr<const Address> &getAddress() const { return mAddress; }
    // The number that matched, for a friend found by one of its phone numbers.
    const std::string &getPhoneNumber() const { return mPhoneNumber; }
    // Every source that found it, once results are merged by friend.
    int getSourceFlags() const { return mSourceFlags; }
    bool hasSourceFlag(int source) const { return (mSourceFlags & source) != 0; }

private:
    std::shared_ptr<Friend> mFriend;
    std::shared_ptr<const Address> mAddress;
    std::string mPhoneNumber;
    int mSourceFlags;
};

// A contact search across the core's sources. Each finished search is announced once to the listeners, on the
// thread that drives the core.
class MagicSearch {
public:
    enum Source : int {
        None = 0,
        Friends = 1,
        CallLogs = 2,
        LdapServers = 4,
        ChatRooms = 8,
        Request = 16,
        FavoriteFriends = 32,
        ConferencesInfo = 64,
        RemoteCardDAV = 128,
        All = -1,
    };
    enum class Aggregation : int { None = 0, Friend = 1 };

    virtual ~MagicSearch() = default;

    virtual void setLimitedSearch(bool limited) = 0;
    virtual bool getLimitedSearch() const = 0;
    virtual void setSearchLimit(unsigned limit) = 0;
    virtual unsigned getSearchLimit() const = 0;

    // Returns at once; "" filter means everything. A newer search makes an unfinished one's results go unreported.
    virtual void getContactsListAsync(const std::string &filter, const std::string &domain, int sourceFlags,
                                      Aggregation aggregation) = 0;
    // The last finished search's results, kept until the next one finishes.
    virtual const std::list<std::shared_ptr<SearchResult>> &getLastSearch() const = 0;

    virtual void addListener(std::shared_ptr<MagicSearchListener> listener) = 0;
    virtual void removeListener(std::shared_ptr<MagicSearchListener> listener) = 0;

protected:
    MagicSearch() = default;
};

class MagicSearchListener : public Listener {
public:
    virtual void onSearchResultsReceived(const std::shared_ptr<MagicSearch> &search) { (void)search; }
    virtual void onLdapHaveMoreResults(const std::shared_ptr<MagicSearch> &search,
                                       const std::shared_ptr<RemoteContactDirectory> &directory) {
        (void)search, (void)directory;
    }
    virtual void onMoreResultsAvailable(const std::shared_ptr<MagicSearch> &search, MagicSearch::Source source) {
        (void)search, (void)source;
    }
};

} // namespace parlovox
