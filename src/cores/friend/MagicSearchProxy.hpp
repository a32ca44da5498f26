#pragma once

#include "LimitProxy.hpp"
#include "SortFilterProxy.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class FriendGui;
class MagicSearchList;

// The contact lists of the interface: one search's contacts, filtered by category, sorted and paged. A proxy whose
// parentProxy is set shares that proxy's search and applies its own filter, sort and paging to it.
class MagicSearchProxy : public LimitProxy {
    Q_OBJECT
    QML_ELEMENT
    // Its properties take enumerations whose value names clash: QML reaches them only through their enumeration.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(QString searchText READ getSearchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    Q_PROPERTY(int sourceFlags READ getSourceFlags WRITE setSourceFlags NOTIFY sourceFlagsChanged FINAL)
    Q_PROPERTY(int maxResults READ getMaxResults WRITE setMaxResults NOTIFY maxResultsChanged FINAL)
    Q_PROPERTY(bool showMe READ getShowMe WRITE setShowMe NOTIFY showMeChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::MagicSearchAggregation aggregationFlag READ getAggregationFlag WRITE setAggregationFlag
                   NOTIFY aggregationFlagChanged FINAL)
    Q_PROPERTY(MagicSearchProxy *parentProxy READ getParentProxy WRITE setParentProxy NOTIFY parentProxyChanged FINAL)
    Q_PROPERTY(MagicSearchProxy *hideListProxy READ getHideListProxy WRITE setHideListProxy NOTIFY hideListProxyChanged FINAL)
    // Contacts with one of these addresses are left out: the members already in the call a chooser adds to.
    Q_PROPERTY(
        QStringList hiddenAddresses READ getHiddenAddresses WRITE setHiddenAddresses NOTIFY hiddenAddressesChanged FINAL)

public:
    enum class FilteringTypes { None = 0, Favorites = 1, App = 2, Ldap = 4, CardDAV = 8, Other = 16 };
    Q_ENUM(FilteringTypes)

    class SortFilterList : public SortFilterProxy {
    public:
        SortFilterList(QAbstractItemModel *list, Qt::SortOrder order);
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

        // A guarded pointer: a destroyed hide list counts as none.
        QPointer<MagicSearchProxy> mHideListProxy;
        QStringList mHiddenAddresses;
    };

    explicit MagicSearchProxy(QObject *parent = nullptr);
    ~MagicSearchProxy() override;

    QString getSearchText() const { return mSearchText; }
    void setSearchText(const QString &search);
    int getSourceFlags() const;
    void setSourceFlags(int flags);
    int getMaxResults() const;
    void setMaxResults(int maxResults);
    bool getShowMe() const;
    void setShowMe(bool showMe);
    ParlovoxEnums::MagicSearchAggregation getAggregationFlag() const;
    void setAggregationFlag(ParlovoxEnums::MagicSearchAggregation flag);
    MagicSearchProxy *getParentProxy() const { return mParentProxy; }
    MagicSearchProxy *getHideListProxy() const;
    void setHideListProxy(MagicSearchProxy *proxy);
    QStringList getHiddenAddresses() const;
    void setHiddenAddresses(const QStringList &addresses);

    Q_INVOKABLE void setParentProxy(MagicSearchProxy *proxy);
    // The row in this proxy's order, whatever the paging; -1 when no contact has it or this proxy hides it.
    Q_INVOKABLE int findFriendIndexByAddress(const QString &address);
    // The contact holding the address, whether or not this proxy shows it; null when none.
    Q_INVOKABLE FriendGui *findFriendByAddress(const QString &address);
    // Like findFriendIndexByAddress, after growing the page until that row is shown.
    Q_INVOKABLE int loadUntil(const QString &address);

    QSharedPointer<MagicSearchList> getList() const { return mList; }

protected:
    // The inner layer has sorted: this one keeps its order without reading the rows, which would make a handle for
    // each side of every comparison.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

signals:
    void searchTextChanged();
    void sourceFlagsChanged(int sourceFlags);
    void aggregationFlagChanged(ParlovoxEnums::MagicSearchAggregation aggregationFlag);
    void maxResultsChanged(int maxResults);
    void showMeChanged(bool showMe);
    // A request: QML emits it to run the search again.
    void forceUpdate();
    void localFriendCreated(int index);
    void parentProxyChanged();
    void hideListProxyChanged();
    void hiddenAddressesChanged();
    void initialized();
    void resultsProcessed();

private:
    void setList(const QSharedPointer<MagicSearchList> &list);
    SortFilterList *sortFilterList() const;
    void connectHideList(SortFilterList *inner, MagicSearchProxy *hideList);

    QPointer<MagicSearchProxy> mParentProxy;
    QString mSearchText;
    QSharedPointer<MagicSearchList> mList;
};
