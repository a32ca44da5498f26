#pragma once

#include "AbstractObject.hpp"
#include "LimitProxy.hpp"
#include "SortFilterProxy.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

class ConferenceInfoGui;
class ConferenceInfoList;

// The meetings QML shows, over the one list the application holds: sorted by start, filtered by text and by
// whether they are still to come, with today's placeholder only on a day without meetings, and paged.
class ConferenceInfoProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(ConferenceInfoProxy)
    Q_PROPERTY(bool haveCurrentDate READ getHaveCurrentDate NOTIFY haveCurrentDateChanged FINAL)
    Q_PROPERTY(bool accountConnected READ getAccountConnected NOTIFY accountConnectedChanged FINAL)

public:
    enum ConferenceInfoFiltering { None = 0, Future = 1 };
    Q_ENUM(ConferenceInfoFiltering)

    class SortFilterList : public SortFilterProxy {
    public:
        SortFilterList(QAbstractItemModel *list, Qt::SortOrder order);

    protected:
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

    private:
        ConferenceInfoList *list() const;
    };

    explicit ConferenceInfoProxy(QObject *parent = nullptr);
    ~ConferenceInfoProxy() override;

    bool getHaveCurrentDate() const;
    bool getAccountConnected() const;

    Q_INVOKABLE void clear();
    Q_INVOKABLE void invalidate();
    Q_INVOKABLE ConferenceInfoGui *getCurrentDateConfInfo(bool enableCancelledConference = false);
    // Grows the page until the meeting (null: today's entry) is in it; its row, or -1 when it is not shown.
    Q_INVOKABLE int loadUntil(ConferenceInfoGui *confInfo);

signals:
    void haveCurrentDateChanged();
    void conferenceInfoCreated(ConferenceInfoGui *confInfo);
    void conferenceInfoUpdated(ConferenceInfoGui *confInfo);
    void accountConnectedChanged(bool connected);

private:
    QSharedPointer<ConferenceInfoList> mList;
    // Deleted with the proxy: the list it sits on outlives every proxy.
    SortFilterList *mSortFilterList = nullptr;
};
