#pragma once

#include "AbstractObject.hpp"
#include "LimitProxy.hpp"
#include "SortFilterProxy.hpp"

#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class CallCore;
class CallGui;
class ParticipantCore;
class ParticipantList;

// The members of the conference of one call, for the participant panel: the latest to join first and the local user
// last; invites addresses, removes members and changes their administrator rights.
class ParticipantProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(ParticipantProxy)
    Q_PROPERTY(CallGui *currentCall READ getCurrentCall WRITE setCurrentCall NOTIFY currentCallChanged FINAL)
    Q_PROPERTY(bool showMe READ getShowMe WRITE setShowMe NOTIFY showMeChanged FINAL)

public:
    class SortFilterList : public SortFilterProxy {
    public:
        SortFilterList(QAbstractItemModel *list, Qt::SortOrder order);
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

        // Without it the local user's own row is left out.
        bool mShowMe = true;
    };

    explicit ParticipantProxy(QObject *parent = nullptr);
    ~ParticipantProxy() override;

    CallGui *getCurrentCall() const { return mCurrentCall; }
    void setCurrentCall(CallGui *call);
    bool getShowMe() const;
    void setShowMe(bool show);

    Q_INVOKABLE void addAddress(const QString &address);
    Q_INVOKABLE void addAddresses(const QStringList &addresses);
    Q_INVOKABLE void removeParticipant(ParticipantCore *participant);
    Q_INVOKABLE void setParticipantAdminStatus(ParticipantCore *participant, bool status);

signals:
    void chatRoomModelChanged();
    void conferenceModelChanged();
    void participantListChanged();
    void showMeChanged();
    void addressAdded(QString sipAddress);
    void addressRemoved(QString sipAddress);
    void currentCallChanged();

private:
    void followConference(CallCore *core);

    QPointer<CallGui> mCurrentCall;
    QPointer<CallCore> mCallCore;
    QSharedPointer<ParticipantList> mList;
    SortFilterList *mSortFilterList = nullptr;
};
