#pragma once

#include "AbstractObject.hpp"
#include "FoldedSearch.hpp"
#include "LimitProxy.hpp"
#include "SortFilterProxy.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

class CallHistoryList;

// The call history as one view shows it: searched and paged, newest first as the list holds it, over the list
// every view shares.
class CallHistoryProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(CallHistoryProxy)

public:
    // filterType: a search in names and addresses, or the calls with one correspondent.
    enum FilterType { TextFilter = 0, AddressFilter = 1 };
    Q_ENUM(FilterType)

    class SortFilterList : public SortFilterProxy {
    public:
        explicit SortFilterList(CallHistoryList *list);

    protected:
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        void applyFilterChange() override;

    private:
        // Works out what the rows are compared with once per filter rather than for each row.
        void prepareFilter() const;

        CallHistoryList *mList;
        mutable bool mPrepared = false;
        mutable QString mPreparedText;
        mutable int mPreparedType = TextFilter;
        mutable FoldedSearch mSearch;
        mutable QString mAddressKey;
    };

    explicit CallHistoryProxy(QObject *parent = nullptr);
    ~CallHistoryProxy() override;

    Q_INVOKABLE void removeAllEntries();
    Q_INVOKABLE void removeEntriesWithFilter(const QString &filter);
    Q_INVOKABLE void reload();

signals:
    void listAboutToBeReset();

private:
    QSharedPointer<CallHistoryList> mList;
    SortFilterList *mFilterList = nullptr;
};
