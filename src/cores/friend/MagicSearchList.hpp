#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class CoreModel;
class FriendCore;
class FriendGui;
class MagicSearchModel;

namespace parlovox {
class Friend;
class FriendList;
class SearchResult;
} // namespace parlovox

// The contacts one search found, in the engine's order, with contacts saved meanwhile appended. GUI thread; the
// results become contacts in the SDK thread. Those the views show first replace the rows in one reset, the others
// follow in one insertion. A contact of a friend list that an answer meets again keeps the row it had. Made by
// MagicSearchProxy only.
class MagicSearchList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(MagicSearchList)

public:
    enum Roles { ModelDataRole = 0, IsStoredRole = 1 };

    static QSharedPointer<MagicSearchList> create();
    explicit MagicSearchList(QObject *parent = nullptr);
    ~MagicSearchList() override;

    void setSelf(const QSharedPointer<MagicSearchList> &me);

    int getSourceFlags() const { return mSourceFlags; }
    void setSourceFlags(int flags);
    ParlovoxEnums::MagicSearchAggregation getAggregationFlag() const { return mAggregationFlag; }
    void setAggregationFlag(ParlovoxEnums::MagicSearchAggregation flag);
    int getMaxResults() const { return mMaxResults; }
    void setMaxResults(int maxResults);
    bool getShowMe() const { return mShowMe.load(); }
    void setShowMe(bool showMe);
    QString getSearch() const { return mSearchFilter; }
    // An empty text empties the rows without searching; any other text searches with the current settings.
    void setSearch(const QString &search);

    // The row of the contact holding this address among its allAddresses (exact text), or -1.
    int findFriendIndexByAddress(const QString &address) const;
    QSharedPointer<FriendCore> findFriendByAddress(const QString &address) const;
    // The row's contact, without a reference: for the proxies' sort and filter, called per comparison.
    FriendCore *contactAt(int row) const;

    void setResults(const QList<QSharedPointer<FriendCore>> &contacts);
    using ListProxy::resetData;
    void resetData() override;
    void connectItem(const QSharedPointer<FriendCore> &contact);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void lSearch(QString filter, int sourceFlags, ParlovoxEnums::MagicSearchAggregation aggregationFlag,
                 int maxResults);
    void sourceFlagsChanged(int sourceFlags);
    void aggregationFlagChanged(ParlovoxEnums::MagicSearchAggregation flag);
    void maxResultsChanged(int maxResults);
    void showMeChanged(bool showMe);
    void friendCreated(int index, FriendGui *data);
    void friendStarredChanged();
    void resultsProcessed();
    void initialized();

private:
    using ModelConnection = SafeConnection<MagicSearchList, MagicSearchModel>;
    using CoreModelConnection = SafeConnection<MagicSearchList, CoreModel>;

    // SDK thread: a result with what the views sort it by; its row is made when it is needed.
    struct PendingRow {
        std::shared_ptr<parlovox::Friend> contact;
        // The friend list holding the contact, if any.
        std::shared_ptr<parlovox::FriendList> list;
        bool stored = true;
        int sourceFlags = 0;
        QSharedPointer<FriendCore> made;
        bool known = false;
        QString sortName;
    };
    // SDK thread: the row a friend of a list had in an earlier answer, and what it was made as.
    struct KeptRow {
        QSharedPointer<FriendCore> core;
        std::weak_ptr<parlovox::FriendList> list;
        bool stored = true;
        int sourceFlags = 0;

        bool isFor(const PendingRow &row) const;
    };

    void install(const std::shared_ptr<MagicSearchModel> &model);
    // SDK thread: the rows of one result set, in its order.
    std::vector<PendingRow> pendingRows(const std::list<std::shared_ptr<parlovox::SearchResult>> &results,
                                        bool showMe) const;
    // The rows any view shows before the others, by its order.
    static std::vector<bool> firstShown(const std::vector<PendingRow> &rows, const QString &filter);
    // SDK thread: the row's contact, the one it had before when nothing about it changed since.
    QSharedPointer<FriendCore> make(PendingRow &row);
    // SDK thread: kept rows whose friend left its list go, once the kept rows have grown by half: a friend that
    // leaves its list without a notice is rare, and a look at every kept row costs milliseconds.
    void dropLeftRows();
    // The rest of the answer whose first rows setResults put in, unless the list was emptied or searched since.
    void appendResults(const QList<QSharedPointer<FriendCore>> &contacts, const std::shared_ptr<int> &answer);
    void addCreatedFriend(const QSharedPointer<FriendCore> &contact);
    // Rows the list dropped go a slice at a time, each slice queued behind what is already waiting: the next
    // answer's first rows are not held behind the deletion of thousands of old ones.
    void retire(const QList<QSharedPointer<QObject>> &rows);
    void releaseRetired();

    int mSourceFlags = static_cast<int>(ParlovoxEnums::MagicSearchSource::Friends) |
                       static_cast<int>(ParlovoxEnums::MagicSearchSource::LdapServers);
    ParlovoxEnums::MagicSearchAggregation mAggregationFlag = ParlovoxEnums::MagicSearchAggregation::Friend;
    QString mSearchFilter = QStringLiteral("*");
    int mMaxResults = -1;
    // Also read by the result handling in the SDK thread.
    std::atomic<bool> mShowMe = false;
    QWeakPointer<MagicSearchList> mSelf;
    std::shared_ptr<MagicSearchModel> mMagicSearch;
    QSharedPointer<ModelConnection> mModelConnection;
    QSharedPointer<CoreModelConnection> mCoreModelConnection;
    // The answer whose other rows are still to come; GUI thread.
    std::shared_ptr<int> mOpenAnswer;
    std::vector<QList<QSharedPointer<QObject>>> mRetired;
    bool mReleasing = false;
    // SDK thread only. A notice about the friend (saved, removed, a new presence) drops its row: a row that no list
    // holds hears no notice, and the next answer makes it anew.
    std::unordered_map<const parlovox::Friend *, KeptRow> mKeptRows;
    std::size_t mKeptAfterDrop = 0;
};
