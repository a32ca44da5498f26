#pragma once

#include "AbstractObject.hpp"
#include "LimitProxy.hpp"
#include "RankProxy.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

class LdapList;

// The LDAP servers as a settings page lists them, by SIP domain. Each proxy has a list of its own, filled at
// once; updateView reads the engine again.
class LdapProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(LdapProxy)

public:
    class SortFilterList : public RankProxy {
    public:
        SortFilterList(QAbstractItemModel *list, Qt::SortOrder order);
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        QString sortKey(int sourceRow) const override;
    };

    explicit LdapProxy(QObject *parent = nullptr);
    ~LdapProxy() override;

    // Removes every server, from the list at once and from the engine soon after.
    Q_INVOKABLE void removeAllEntries();
    // Takes the rows shown now out of the list only: the engine keeps them, and the next update shows them again.
    Q_INVOKABLE void removeEntriesWithFilter();
    Q_INVOKABLE void updateView();

private:
    QSharedPointer<LdapList> mList;
};
