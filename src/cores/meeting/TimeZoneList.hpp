#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"

#include <QDateTime>
#include <QSharedPointer>
#include <QTimeZone>

class TimeZoneModel;

// The platform's time zones that belong to a territory, and the system's own zone, ordered by their offset at the
// list's moment then territory name, enumerated off the GUI thread and delivered in one reset.
class TimeZoneList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(TimeZoneList)

public:
    static QSharedPointer<TimeZoneList> create();

    explicit TimeZoneList(QObject *parent = nullptr);
    ~TimeZoneList() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of that zone, else of the first zone of its territory (any, without one) with the same offset at the
    // list's moment, else 0.
    int getIndex(const QTimeZone &timeZone) const;

    // The moment the labels and the order are for (a meeting's start); invalid for now.
    QDateTime getDateTime() const;
    void setDateTime(const QDateTime &at);

    // The zone order: offset at that moment, then territory name.
    static bool lessThan(const TimeZoneModel &left, const TimeZoneModel &right, const QDateTime &at);

private:
    QDateTime mAt;
};
