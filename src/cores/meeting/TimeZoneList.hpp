#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"

#include <QSharedPointer>
#include <QTimeZone>

class TimeZoneModel;

// The platform's time zones that belong to a territory, ordered by standard-time offset then territory name,
// enumerated off the GUI thread and delivered in one reset.
class TimeZoneList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(TimeZoneList)

public:
    static QSharedPointer<TimeZoneList> create();

    explicit TimeZoneList(QObject *parent = nullptr);
    ~TimeZoneList() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of that zone, else of the first zone of its territory (any, without one) with the same standard-time
    // offset now, else 0.
    int getIndex(const QTimeZone &timeZone) const;

    // The zone order: standard-time offset now, then territory name.
    static bool lessThan(const TimeZoneModel &left, const TimeZoneModel &right);
};
