#pragma once

#include "AbstractObject.hpp"
#include "LimitProxy.hpp"
#include "RankProxy.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

class CarddavList;

// The CardDAV address books as a settings page lists them, by display name. Each proxy has a list of its own,
// filled at once; updateView reads the engine again.
class CarddavProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(CarddavProxy)

public:
    class SortFilterList : public RankProxy {
    public:
        SortFilterList(QAbstractItemModel *list, Qt::SortOrder order);
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        QString sortKey(int sourceRow) const override;
    };

    explicit CarddavProxy(QObject *parent = nullptr);
    ~CarddavProxy() override;

    // Deletes every book, from the list at once and from the engine soon after.
    Q_INVOKABLE void removeAllEntries();
    // Deletes the books shown now, one row at a time.
    Q_INVOKABLE void removeEntriesWithFilter();
    Q_INVOKABLE void updateView();

private:
    QSharedPointer<CarddavList> mList;
};
