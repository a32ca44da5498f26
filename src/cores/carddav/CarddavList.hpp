#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QSharedPointer>

class CoreModel;
class CarddavCore;

// The CardDAV address books the engine knows, one editor each, read again whole on every lUpdate and whenever the
// engine has removed a friend list.
class CarddavList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(CarddavList)

public:
    static QSharedPointer<CarddavList> create();
    explicit CarddavList(QObject *parent = nullptr);
    ~CarddavList() override;

    void setSelf(const QSharedPointer<CarddavList> &me);

    // Empties the list at once; the engine deletes each book soon after.
    void removeAllEntries();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void lUpdate();

private:
    QSharedPointer<SafeConnection<CarddavList, CoreModel>> mCoreModelConnection;
};
