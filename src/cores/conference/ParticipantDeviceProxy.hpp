#pragma once

#include "AbstractObject.hpp"
#include "LimitProxy.hpp"
#include "SortFilterProxy.hpp"

#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class CallCore;
class CallGui;
class ParticipantDeviceGui;
class ParticipantDeviceList;

// The devices of the conference of one call, for a video layout or the device list view: it follows the call into
// and out of its conference. Row 0 is the local device.
class ParticipantDeviceProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(ParticipantDeviceProxy)
    Q_PROPERTY(CallGui *currentCall READ getCurrentCall WRITE setCurrentCall NOTIFY currentCallChanged FINAL)
    Q_PROPERTY(ParticipantDeviceGui *me READ getMe NOTIFY meChanged FINAL)
    Q_PROPERTY(QString qmlName READ getQmlName WRITE setQmlName NOTIFY qmlNameChanged FINAL)

public:
    class SortFilterList : public SortFilterProxy {
    public:
        SortFilterList(QAbstractItemModel *list, Qt::SortOrder order);
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    };

    explicit ParticipantDeviceProxy(QObject *parent = nullptr);
    ~ParticipantDeviceProxy() override;

    // The view's name goes in front of every line, so that a line tells which layout it comes from.
    QString log() const override;

    CallGui *getCurrentCall() const { return mCurrentCall; }
    void setCurrentCall(CallGui *call);
    // A new handle at each read; null while the list is empty.
    ParticipantDeviceGui *getMe() const;
    QString getQmlName() const { return mQmlName; }
    void setQmlName(const QString &name);

signals:
    void qmlNameChanged();
    void lUpdate();
    void currentCallChanged();
    void meChanged();

private:
    void followConference(CallCore *core);

    QString mQmlName;
    QPointer<CallGui> mCurrentCall;
    // The core the proxy follows, known even once its handle is gone.
    QPointer<CallCore> mCallCore;
    QSharedPointer<ParticipantDeviceList> mList;
};
