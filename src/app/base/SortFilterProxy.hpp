#pragma once

#include <QSortFilterProxyModel>

#include <vector>

// A sorted, filtered view of one list; subclasses decide what passes (filterAcceptsRow) and the order (lessThan).
class SortFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ getCount NOTIFY countChanged)
    Q_PROPERTY(int filterType READ getFilterType WRITE setFilterType NOTIFY filterTypeChanged)
    Q_PROPERTY(QString filterText READ getFilterText WRITE setFilterText NOTIFY filterTextChanged)

public:
    SortFilterProxy();
    // The list becomes the parent: the filter proxy goes with its list.
    explicit SortFilterProxy(QAbstractItemModel *list);
    SortFilterProxy(QAbstractItemModel *list, Qt::SortOrder order);

    void setSourceModel(QAbstractItemModel *model) override;
    virtual void deleteSourceModel();

    virtual int getCount() const;
    virtual int getFilterType() const;
    virtual void setFilterType(int type);
    QString getFilterText() const;
    void setFilterText(const QString &text);

    Q_INVOKABLE QVariant getAt(int index) const;
    Q_INVOKABLE void setSortOrder(Qt::SortOrder order);
    Q_INVOKABLE void remove(int index, int count = 1);

    // True while a new filter text or type is applied: the rows leaving or coming back meanwhile are one change.
    bool isApplyingFilter() const;

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void countChanged();
    void filterTypeChanged(int filterType);
    void filterTextChanged();
    void filterApplied();

protected:
    // Applies a new filter text or type: rows leave and come back one group at a time. A long list whose rows
    // change in many scattered groups is better laid out anew in one go.
    virtual void applyFilterChange();

    // Orders the rows by the text sortKey gives for each, compared with sortCaseSensitivity(), instead of by
    // lessThan reading two rows at each comparison: the keys are read and ranked once per change of the list, and a
    // sort, a new filter or its clearing then compares ranks. Rows with equal keys keep the list's order.
    void setSortByKey(bool byKey);
    virtual QString sortKey(int sourceRow) const;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void applyFilter();
    void rankKeys() const;
    void rankAnew();
    void forgetRanks() const;

    QList<QMetaObject::Connection> mListConnections;
    bool mApplyingFilter = false;
    bool mSortByKey = false;
    mutable bool mRanked = false;
    mutable int mKeyComparisons = 0; // since the ranks were forgotten
    mutable std::vector<int> mRanks; // by list row; equal keys, equal ranks
    int mFilterType = 0;
    QString mFilterText;
};
