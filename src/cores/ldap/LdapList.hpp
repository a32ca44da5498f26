#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QSharedPointer>

class CoreModel;
class LdapCore;

// The LDAP servers the engine knows, one editor each, read again whole on every lUpdate.
class LdapList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(LdapList)

public:
    static QSharedPointer<LdapList> create();
    explicit LdapList(QObject *parent = nullptr);
    ~LdapList() override;

    void setSelf(const QSharedPointer<LdapList> &me);

    // Empties the list at once; the engine forgets each server soon after.
    void removeAllEntries();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void lUpdate();

private:
    QSharedPointer<SafeConnection<LdapList, CoreModel>> mCoreModelConnection;
};
