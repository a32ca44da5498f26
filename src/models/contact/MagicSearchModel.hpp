#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>
#include <QString>

#include <list>
#include <memory>

#include <parlovox/magic_search.hh>

namespace parlovox {
class Friend;
class FriendList;
} // namespace parlovox

// One engine contact search in the SDK thread: starts searches with the sources the directory settings allow, hands
// the results on, feeds the address caches and keeps directory hits in the LDAP friend list.
class MagicSearchModel : public ::Listener<parlovox::MagicSearch, parlovox::MagicSearchListener>,
                         public parlovox::MagicSearchListener,
                         public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(MagicSearchModel)

public:
    explicit MagicSearchModel(const std::shared_ptr<parlovox::MagicSearch> &search, QObject *parent = nullptr);
    ~MagicSearchModel() override;

    // A model held by a shared pointer that deletes it in its own thread, already listening to its search.
    static std::shared_ptr<MagicSearchModel> create(const std::shared_ptr<parlovox::MagicSearch> &search);

    // maxResults 0 or less: no limit. "*" searches everything.
    void search(const QString &filter, int sourceFlags, ParlovoxEnums::MagicSearchAggregation aggregation,
                int maxResults);
    void setMaxResults(int maxResults);
    // -1 when the search is not limited.
    int getMaxResults() const;
    QString getLastSearch() const { return mLastSearch; }

    void updateFriendListWithFriend(const std::shared_ptr<parlovox::Friend> &contact,
                                    const std::shared_ptr<parlovox::FriendList> &friendList);

    void onSearchResultsReceived(const std::shared_ptr<parlovox::MagicSearch> &magicSearch) override;
    void onMoreResultsAvailable(const std::shared_ptr<parlovox::MagicSearch> &magicSearch,
                                parlovox::MagicSearch::Source source) override;

signals:
    void maxResultsChanged(int maxResults);
    void searchResultsReceived(const std::list<std::shared_ptr<parlovox::SearchResult>> &results);

private:
    QString mLastSearch;
};
