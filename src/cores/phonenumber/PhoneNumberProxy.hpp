#pragma once

#include "AbstractObject.hpp"
#include "LimitProxy.hpp"
#include "RankProxy.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

class PhoneNumberList;

// The countries' dial plans for QML: sorted by country name, filtered by a text, found by calling code. Each proxy
// loads its own list.
class PhoneNumberProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(PhoneNumberProxy)

public:
    class SortFilterList : public RankProxy {
    public:
        SortFilterList(QAbstractItemModel *list, Qt::SortOrder order);
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        // The country and its calling code.
        QString searchText(int sourceRow) const override;
        QString sortKey(int sourceRow) const override;
    };

    explicit PhoneNumberProxy(QObject *parent = nullptr);

    // The row, in this proxy's order, of the first dial plan in the engine's order with exactly this calling code;
    // -1 for an empty code, no match, a filtered-out match, or before the rows have arrived.
    Q_INVOKABLE int findIndexByCountryCallingCode(const QString &countryCallingCode) const;

private:
    QSharedPointer<PhoneNumberList> mList;
    SortFilterList *mSortFilterList = nullptr;
};
