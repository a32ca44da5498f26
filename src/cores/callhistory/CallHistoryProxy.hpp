#pragma once

#include "AbstractObject.hpp"
#include "FoldedSearch.hpp"
#include "LimitProxy.hpp"
#include "SortFilterProxy.hpp"

#include <QAbstractListModel>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

class CallHistoryList;

// The call history as one view shows it: searched and paged, newest first as the list holds it, over the list
// every view shares.
// A new search reaches a view as the rows of its page changed in place, with rows added or dropped at its end, and
// not as a new layout, which a view meets by making every delegate anew: the search is typed while the page shows.
// A new reading of the calls is a reset, as its entries are all new.
class CallHistoryProxy : public QAbstractListModel, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(CallHistoryProxy)
    Q_PROPERTY(int count READ getCount NOTIFY countChanged FINAL)
    Q_PROPERTY(int initialDisplayItems READ getInitialDisplayItems WRITE setInitialDisplayItems NOTIFY
                   initialDisplayItemsChanged FINAL)
    Q_PROPERTY(int maxDisplayItems READ getMaxDisplayItems WRITE setMaxDisplayItems NOTIFY maxDisplayItemsChanged FINAL)
    Q_PROPERTY(int displayItemsStep READ getDisplayItemsStep WRITE setDisplayItemsStep NOTIFY displayItemsStepChanged FINAL)
    Q_PROPERTY(bool haveMore READ getHaveMore NOTIFY haveMoreChanged FINAL)
    Q_PROPERTY(QString filterText READ getFilterText WRITE setFilterText NOTIFY filterTextChanged FINAL)
    Q_PROPERTY(int filterType READ getFilterType WRITE setFilterType NOTIFY filterTypeChanged FINAL)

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
        // Works out what the rows are compared with, and which rows a text search finds, once per filter and list
        // rather than for each row.
        void prepareFilter() const;
        void prepareAddressKey() const;

        CallHistoryList *mList;
        mutable bool mPrepared = false;
        mutable QString mPreparedText;
        mutable int mPreparedType = TextFilter;
        mutable FoldedSearch mSearch;
        mutable QString mAddressKey;
        mutable std::vector<bool> mFound;
    };

    explicit CallHistoryProxy(QObject *parent = nullptr);
    ~CallHistoryProxy() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void displayMore();
    Q_INVOKABLE QVariant getAt(int index) const;
    Q_INVOKABLE QVariantList getAll() const;
    Q_INVOKABLE void removeAllEntries();
    Q_INVOKABLE void removeEntriesWithFilter(const QString &filter);
    Q_INVOKABLE void reload();

    int getCount() const;
    bool getHaveMore() const;
    int getInitialDisplayItems() const;
    void setInitialDisplayItems(int value);
    int getMaxDisplayItems() const;
    void setMaxDisplayItems(int value);
    int getDisplayItemsStep() const;
    void setDisplayItemsStep(int value);
    QString getFilterText() const;
    void setFilterText(const QString &text);
    int getFilterType() const;
    void setFilterType(int type);

signals:
    void listAboutToBeReset();
    void countChanged();
    void initialDisplayItemsChanged();
    void maxDisplayItemsChanged();
    void displayItemsStepChanged();
    void haveMoreChanged();
    void filterTextChanged();
    void filterTypeChanged(int filterType);

private:
    void followPage();
    // The page laid out anew: its rows are told changed where the view has one, added or dropped past that.
    void onPageLayoutChanged();

    QSharedPointer<CallHistoryList> mList;
    SortFilterList *mFilterList = nullptr;
    LimitProxy *mPage = nullptr;
    // While the page lays its rows out anew, the rows the views still know of; -1 otherwise.
    int mShownRows = -1;
};
