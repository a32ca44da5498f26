#pragma once

#include "LimitProxy.hpp"
#include "SortFilterProxy.hpp"

#include <QDateTime>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

class TimeZoneList;
class TimeZoneModel;

// The time zones one time-zone box offers, each box with a list of its own.
class TimeZoneProxy : public LimitProxy {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int defaultIndex READ getDefaultIndex CONSTANT FINAL)
    // The moment the offsets are shown for: the meeting's start.
    Q_PROPERTY(QDateTime dateTime READ getDateTime WRITE setDateTime NOTIFY dateTimeChanged FINAL)

public:
    class SortFilterList : public SortFilterProxy {
    public:
        explicit SortFilterList(QAbstractItemModel *list);

    protected:
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    };

    explicit TimeZoneProxy(QObject *parent = nullptr);
    ~TimeZoneProxy() override;

    // The row of the model's zone, or of the system's without one; -1 while the zones are not there yet.
    Q_INVOKABLE int getIndex(TimeZoneModel *model = nullptr) const;
    int getDefaultIndex() const { return getIndex(); }
    QDateTime getDateTime() const;
    void setDateTime(const QDateTime &at);

signals:
    void dateTimeChanged();

private:
    QSharedPointer<TimeZoneList> mList;
};
