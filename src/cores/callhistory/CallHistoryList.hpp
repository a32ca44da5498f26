#pragma once

#include "AbstractObject.hpp"
#include "FoldedSearch.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QSharedPointer>

#include <memory>
#include <vector>

class CallHistoryCore;
class CoreModel;

// The call history of the default account, one row per call log, newest first as the engine gives them, shared
// by every history view of the program.
// Rows are loaded in the SDK thread and swapped in with one reset. GUI thread, apart from the SDK halves it posts.
class CallHistoryList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(CallHistoryList)

public:
    static QSharedPointer<CallHistoryList> create();

    explicit CallHistoryList(QObject *parent = nullptr);
    ~CallHistoryList() override;

    void setSelf(QSharedPointer<CallHistoryList> me);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The entry of a row without a QML handle; null outside the rows.
    CallHistoryCore *entryAt(int row) const;
    // For each row, whether its folded display name and address (CallHistoryCore::getSearchText) hold the search:
    // the texts of all rows are kept in one block of memory, which the search reads in one run instead of visiting
    // every entry.
    std::vector<bool> rowsFoundBy(const FoldedSearch &search) const;

    void removeAllEntries();
    // Deletes the history exchanged with the correspondent that address names, and nobody else's.
    void removeEntriesWithFilter(const QString &address);

signals:
    void lUpdate(bool signalReset = true);
    void lRemoveEntriesForAddress(QString address);
    void lRemoveAllEntries();
    void listAboutToBeReset();

private:
    struct Load;

    // A load asked for while one runs follows it, once for all such requests.
    void requestLoad(bool signalReset);
    void startLoad(bool signalReset);
    void loadStep(const std::shared_ptr<Load> &load);
    void finishLoad();
    // A deletion while a load runs may be undone by that load's older reading of the calls.
    void loadAgainIfLoading();
    void removeEntriesWithKey(const QString &addressKey);
    void buildSearchTexts() const;

    mutable QString mSearchTexts;
    mutable QList<qsizetype> mSearchOffsets;
    mutable bool mSearchTextsStale = true;
    bool mLoading = false;
    bool mLoadPending = false;
    bool mPendingSignalReset = false;

    QSharedPointer<SafeConnection<CallHistoryList, CoreModel>> mModelConnection;
};
