#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "cores/meeting/ConferenceInfoGui.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class CallHistoryModel;
class CoreModel;
class FriendModel;

namespace parlovox {
class CallLog;
class Friend;
} // namespace parlovox

// One past call as the history shows it, copied from its call log in the SDK thread and then living in the GUI
// thread. Its display name follows the contacts; its one request is to delete its call log.
class CallHistoryCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(CallHistoryCore)

    Q_PROPERTY(QString displayName READ getDisplayName WRITE setDisplayName NOTIFY displayNameChanged FINAL)
    Q_PROPERTY(QString remoteAddress READ getRemoteAddress CONSTANT FINAL)
    Q_PROPERTY(bool isOutgoing READ getIsOutgoing CONSTANT FINAL)
    Q_PROPERTY(bool isConference READ getIsConference CONSTANT FINAL)
    Q_PROPERTY(ConferenceInfoGui *conferenceInfo READ getConferenceInfoGui CONSTANT FINAL)
    Q_PROPERTY(QDateTime date READ getStartDate CONSTANT FINAL)
    Q_PROPERTY(ParlovoxEnums::CallStatus status READ getStatus CONSTANT FINAL)
    Q_PROPERTY(int duration READ getDuration NOTIFY durationChanged FINAL)
    // Whether a contact holds the correspondent's address: a row asks for the contact only then.
    Q_PROPERTY(bool hasContact READ getHasContact NOTIFY hasContactChanged FINAL)

public:
    static QSharedPointer<CallHistoryCore> create(const std::shared_ptr<parlovox::CallLog> &callLog);

    explicit CallHistoryCore(const std::shared_ptr<parlovox::CallLog> &callLog);
    ~CallHistoryCore() override;

    void setSelf(QSharedPointer<CallHistoryCore> me);

    QString getDisplayName() const { return mDisplayName; }
    void setDisplayName(const QString &name);
    QString getRemoteAddress() const { return mRemoteAddress; }
    bool getIsOutgoing() const { return mIsOutgoing; }
    bool getIsConference() const { return mIsConference; }
    // A new handle on every read, over the entry's one meeting record; null for a call that was no meeting.
    ConferenceInfoGui *getConferenceInfoGui() const;
    QSharedPointer<ConferenceInfoCore> getConferenceInfo() const { return mConferenceInfo; }
    QDateTime getStartDate() const;
    ParlovoxEnums::CallStatus getStatus() const { return mStatus; }
    int getDuration() const { return mDuration; }
    bool getHasContact() const { return mHasContact; }

    // Who the call was with, as weak address equality sees it (AddressKey).
    QString getAddressKey() const { return mAddressKey; }
    // The display name and the address case-folded, apart by a character no search text holds, for the search.
    const QString &getSearchText() const { return mSearchText; }

    Q_INVOKABLE void remove();

    void onRemoved(const std::shared_ptr<parlovox::Friend> &removed);

signals:
    void durationChanged(int duration);
    void durationStringChanged(QString duration);
    void displayNameChanged();
    void friendUpdated();
    void hasContactChanged();
    void removed();

private:
    // SDK thread: links a created or changed contact whose addresses hold this entry's correspondent.
    void onFriendChanged(const std::shared_ptr<parlovox::Friend> &contact);
    // The entry follows the name of the contact this model wraps, wherever it is changed.
    void linkFriendModel(const std::shared_ptr<FriendModel> &model);
    bool isOwnContact(const std::shared_ptr<parlovox::Friend> &contact) const;
    void storeDisplayName(const QString &name);
    void setHasContact(bool hasContact);

    QString mRemoteAddress;
    QString mDisplayName;
    QDateTime mDate;
    bool mIsOutgoing = false;
    bool mIsConference = false;
    ParlovoxEnums::CallStatus mStatus = ParlovoxEnums::CallStatus::Success;
    int mDuration = 0;
    bool mHasContact = false;
    QSharedPointer<ConferenceInfoCore> mConferenceInfo;
    QString mAddressKey;
    QString mSearchText;
    std::shared_ptr<CallHistoryModel> mCallHistoryModel;
    // The linked contact; read and written only in the SDK thread, where every contact handler runs.
    std::shared_ptr<parlovox::Friend> mFriend;
    // The linked contact's model and its connection: replaced only in the GUI thread; the SDK-thread handler of a
    // model keeps its own weak reference to it.
    std::shared_ptr<FriendModel> mFriendModel;
    QSharedPointer<SafeConnection<CallHistoryCore, FriendModel>> mFriendModelConnection;
    QWeakPointer<CallHistoryCore> mSelf;
    QSharedPointer<SafeConnection<CallHistoryCore, CallHistoryModel>> mHistoryModelConnection;
    QSharedPointer<SafeConnection<CallHistoryCore, CoreModel>> mCoreModelConnection;
};
