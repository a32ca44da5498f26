#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QSharedPointer>

#include <memory>

namespace parlovox {
class ConferenceInfo;
} // namespace parlovox

class AccountCore;
class ConferenceInfoCore;
class CoreModel;

// The meetings of the default account that the user organises or is invited to, after an entry that stands for
// today, shared by every meeting view. Any change rebuilds the whole list: read in the SDK thread, swapped in with
// one reset; requests during a rebuild make one more. GUI thread, apart from the SDK halves it posts.
class ConferenceInfoList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ConferenceInfoList)

public:
    static QSharedPointer<ConferenceInfoList> create();

    explicit ConferenceInfoList(QObject *parent = nullptr);
    ~ConferenceInfoList() override;

    void setSelf(QSharedPointer<ConferenceInfoList> me);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    void resetData() override;

    bool getHaveCurrentDate() const { return mHaveCurrentDate; }
    void setHaveCurrentDate(bool haveCurrentDate);
    bool getAccountConnected() const { return mAccountConnected; }
    void setAccountConnected(bool connected);
    void updateHaveCurrentDate();

    // Today's first meeting in the list's own order; cancelled ones only when asked.
    QSharedPointer<ConferenceInfoCore> getCurrentDateConfInfo(bool enableCancelledConference = false) const;
    // The row of today's first meeting, or of the placeholder on a day without meetings; -1 when neither.
    int getCurrentDateIndex() const;

    // SDK thread: a record for a meeting the user organises or is invited to, null for the others.
    QSharedPointer<ConferenceInfoCore> build(const std::shared_ptr<parlovox::ConferenceInfo> &conferenceInfo) const;
    void connectItem(const QSharedPointer<ConferenceInfoCore> &confInfoCore);

signals:
    void lUpdate();
    void haveCurrentDateChanged();
    void confInfoInserted(QSharedPointer<ConferenceInfoCore> data);
    void confInfoUpdated(QSharedPointer<ConferenceInfoCore> data);
    void accountConnectedChanged(bool connected);

private:
    void requestUpdate();
    void setDefaultAccount(const QSharedPointer<AccountCore> &account);
    void applyRebuild(bool connected, const QList<QSharedPointer<QObject>> &items);
    // Takes the meeting's row away: the row of that very record, or, for a record a rebuild has replaced since and
    // someone still held, the row of the same meeting.
    void removeMeeting(ConferenceInfoCore *confInfo);
    void onCurrentDateChanged();

    QSharedPointer<SafeConnection<ConferenceInfoList, CoreModel>> mCoreModelConnection;
    QSharedPointer<AccountCore> mCurrentAccountCore;
    bool mHaveCurrentDate = false;
    bool mAccountConnected = false;
    // The waiter of a request made while a rebuild runs.
    QMetaObject::Connection mWaiter;
};
