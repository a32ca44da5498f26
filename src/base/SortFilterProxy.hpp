#pragma once

#include <QSortFilterProxyModel>

// A sorted, filtered view of one list; subclasses decide what passes (filterAcceptsRow) and the order (lessThan).
class SortFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ getCount NOTIFY countChanged FINAL)
    Q_PROPERTY(int filterType READ getFilterType WRITE setFilterType NOTIFY filterTypeChanged FINAL)
    Q_PROPERTY(QString filterText READ getFilterText WRITE setFilterText NOTIFY filterTextChanged FINAL)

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

signals:
    void countChanged();
    void filterTypeChanged(int filterType);
    void filterTextChanged();
    void filterApplied();

protected:
    // Applies a new filter text or type: rows leave and come back one group at a time. A long list whose rows
    // change in many scattered groups is better laid out anew in one go.
    virtual void applyFilterChange();

private:
    void applyFilter();

    bool mApplyingFilter = false;
    int mFilterType = 0;
    QString mFilterText;
};
