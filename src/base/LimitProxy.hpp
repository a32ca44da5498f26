#pragma once

#include "SortFilterProxy.hpp"

#include <QSortFilterProxyModel>

// A paged view of a SortFilterProxy: the first maxDisplayItems rows of it (-1: all), grown by displayMore.
class LimitProxy : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ getCount NOTIFY countChanged FINAL)
    Q_PROPERTY(int initialDisplayItems READ getInitialDisplayItems WRITE setInitialDisplayItems NOTIFY
                   initialDisplayItemsChanged FINAL)
    Q_PROPERTY(int maxDisplayItems READ getMaxDisplayItems WRITE setMaxDisplayItems NOTIFY maxDisplayItemsChanged FINAL)
    Q_PROPERTY(int displayItemsStep READ getDisplayItemsStep WRITE setDisplayItemsStep NOTIFY displayItemsStepChanged FINAL)
    Q_PROPERTY(bool haveMore READ getHaveMore NOTIFY haveMoreChanged FINAL)
    Q_PROPERTY(QString filterText READ getFilterText WRITE setFilterText NOTIFY filterTextChanged FINAL)
    Q_PROPERTY(int filterType READ getFilterType WRITE setFilterType NOTIFY filterTypeChanged FINAL)

public:
    explicit LimitProxy(QObject *parent = nullptr);

    // Not owned: the filter proxy belongs to its list, which the concrete proxy keeps alive. Null only from a
    // proxy's destructor, which tells its views nothing.
    void setFilterProxy(SortFilterProxy *filterProxy);

    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

    Q_INVOKABLE virtual void displayMore();
    Q_INVOKABLE QVariant getAt(int index) const;
    Q_INVOKABLE QVariantList getAll() const;

    virtual int getCount() const;
    bool getHaveMore() const;

    int getInitialDisplayItems() const;
    void setInitialDisplayItems(int value);
    int getMaxDisplayItems() const;
    void setMaxDisplayItems(int value);
    int getDisplayItemsStep() const;
    void setDisplayItemsStep(int value);

    // Forwarded to the SortFilterProxy source; without one they read 0 or "" and write nothing.
    virtual int getFilterType() const;
    virtual void setFilterType(int type);
    QString getFilterText() const;
    void setFilterText(const QString &text);

public slots:
    void onAdded();
    void onRemoved();

signals:
    void countChanged();
    void initialDisplayItemsChanged();
    void maxDisplayItemsChanged();
    void displayItemsStepChanged();
    void haveMoreChanged();
    void filterTypeChanged(int filterType);
    void filterTextChanged();

private:
    void onListAboutToChange();
    void onFilteredRowsChanged();
    // The page must stay the first maxDisplayItems rows; rows of the filter proxy that come or go on their own
    // (a new filter, a re-filtered row) would otherwise leave it short, padded or with gaps.
    void fitPage();

    SortFilterProxy *getFilterProxy() const;
    int sourceCount() const;
    int visibleCount(int sourceRows) const;

    int mInitialDisplayItems = -1;
    int mMaxDisplayItems = -1;
    int mDisplayItemsStep = 5;
    bool mListChanging = false; // onAdded and onRemoved will settle the page
};
