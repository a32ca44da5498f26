#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"

#include <QObject>
#include <QString>

#include <list>
#include <memory>

#include <parlovox/magic_search.hh>

// One engine contact search in the SDK thread; its finished searches come back as a signal.
class MagicSearchModel : public ::Listener<parlovox::MagicSearch, parlovox::MagicSearchListener>,
                         public parlovox::MagicSearchListener,
                         public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(MagicSearchModel)

public:
    explicit MagicSearchModel(const std::shared_ptr<parlovox::MagicSearch> &search);
    ~MagicSearchModel() override;

    // A model deleted in its own thread, already listening to its search.
    static std::shared_ptr<MagicSearchModel> create(const std::shared_ptr<parlovox::MagicSearch> &search);
    void setSelf(const std::shared_ptr<parlovox::MagicSearchListener> &listener);

    // A maximum of -1 searches without limit.
    void search(const QString &filter, int sourceFlags, parlovox::MagicSearch::Aggregation aggregation,
                int maxResults);

signals:
    void searchResultsReceived(const std::list<std::shared_ptr<parlovox::SearchResult>> &results);

private:
    void onSearchResultsReceived(const std::shared_ptr<parlovox::MagicSearch> &search) override;
};
