#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "TimeZoneModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace parlovox {
class ConferenceInfo;
} // namespace parlovox

class ConferenceInfoModel;
class CoreModel;

// One meeting as the interface shows and edits it: copied from the engine's stored meeting in the SDK thread, or
// started empty for a meeting about to be created, then living in the GUI thread. Start, end and duration keep in
// step. Saving hands a snapshot to the engine's scheduler; undoing reads the stored meeting back.
class ConferenceInfoCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(ConferenceInfoCore)

    Q_PROPERTY(TimeZoneModel *timeZoneModel READ getTimeZoneModel WRITE setTimeZoneModel NOTIFY timeZoneModelChanged FINAL)
    Q_PROPERTY(QDateTime dateTime READ getDateTime WRITE setDateTime NOTIFY dateTimeChanged FINAL)
    Q_PROPERTY(QDateTime endDateTime READ getEndDateTime WRITE setEndDateTime NOTIFY endDateTimeChanged FINAL)
    Q_PROPERTY(QDateTime dateTimeUtc READ getDateTimeUtc NOTIFY dateTimeChanged FINAL)
    Q_PROPERTY(QString startEndDateString READ getStartEndDateString NOTIFY dateTimeChanged FINAL)
    // The one occurrence of a recurring meeting that a received invitation is about; invalid for the whole meeting.
    Q_PROPERTY(QDateTime occurrenceDateTime READ getOccurrenceDateTime CONSTANT FINAL)
    Q_PROPERTY(int duration READ getDuration WRITE setDuration NOTIFY durationChanged FINAL)
    Q_PROPERTY(
        QString organizerAddress READ getOrganizerAddress WRITE setOrganizerAddress NOTIFY organizerAddressChanged FINAL)
    Q_PROPERTY(QString organizerName READ getOrganizerName WRITE setOrganizerName NOTIFY organizerNameChanged FINAL)
    Q_PROPERTY(QString subject READ getSubject WRITE setSubject NOTIFY subjectChanged FINAL)
    Q_PROPERTY(QString description READ getDescription WRITE setDescription NOTIFY descriptionChanged FINAL)
    Q_PROPERTY(QString uri READ getUri NOTIFY uriChanged FINAL)
    Q_PROPERTY(bool haveModel READ getHaveModel NOTIFY haveModelChanged FINAL)
    Q_PROPERTY(bool isScheduled READ isScheduled WRITE setIsScheduled NOTIFY isScheduledChanged FINAL)
    Q_PROPERTY(bool isEnded READ isEnded WRITE setIsEnded NOTIFY isEndedChanged FINAL)
    Q_PROPERTY(bool inviteEnabled READ isInviteEnabled WRITE enableInvite NOTIFY inviteEnabledChanged FINAL)
    Q_PROPERTY(int participantCount READ getParticipantCount NOTIFY participantsChanged FINAL)
    Q_PROPERTY(QVariantList participants READ getParticipants NOTIFY participantsChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::ConferenceInfoState state READ getConferenceInfoState NOTIFY conferenceInfoStateChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::ConferenceSchedulerState schedulerState READ getConferenceSchedulerState NOTIFY
                   conferenceSchedulerStateChanged FINAL)

public:
    // Callable from either thread; a record made in the SDK thread is handed to the GUI thread. A null meeting
    // makes a new one.
    static QSharedPointer<ConferenceInfoCore> create(std::shared_ptr<parlovox::ConferenceInfo> conferenceInfo);

    explicit ConferenceInfoCore(std::shared_ptr<parlovox::ConferenceInfo> conferenceInfo, QObject *parent = nullptr);
    // A passive snapshot: no model, no connections, no links.
    ConferenceInfoCore(const ConferenceInfoCore &other);
    ~ConferenceInfoCore() override;

    void setSelf(QSharedPointer<ConferenceInfoCore> me);

    TimeZoneModel *getTimeZoneModel() const { return mTimeZoneModel.get(); }
    QDateTime getDateTime() const { return mDateTime; }
    // The start plus the duration, whatever end was last written.
    QDateTime getEndDateTime() const;
    QDateTime getDateTimeUtc() const { return mDateTime.toUTC(); }
    QDateTime getOccurrenceDateTime() const { return mOccurrenceDateTime; }
    QDateTime getEndDateTimeUtc() const { return getEndDateTime().toUTC(); }
    int getDuration() const { return mDuration; }
    QString getOrganizerAddress() const { return mOrganizerAddress; }
    QString getOrganizerName() const { return mOrganizerName; }
    QString getSubject() const { return mSubject; }
    QString getDescription() const { return mDescription; }
    QString getUri() const { return mUri; }
    bool getHaveModel() const { return mHaveModel; }
    bool isScheduled() const { return mIsScheduled; }
    bool isEnded() const { return mIsEnded; }
    bool isInviteEnabled() const { return mInviteEnabled; }
    int getParticipantCount() const { return static_cast<int>(mParticipants.size()); }
    QVariantList getParticipants() const { return mParticipants; }
    ParlovoxEnums::ConferenceInfoState getConferenceInfoState() const { return mConferenceInfoState; }
    ParlovoxEnums::ConferenceSchedulerState getConferenceSchedulerState() const { return mConferenceSchedulerState; }

    // A date-time in local time, as the forms make them, is read on the clock of the meeting's time zone.
    void setDateTime(const QDateTime &dateTime);
    void setEndDateTime(const QDateTime &endDateTime);
    void setDuration(int duration);
    void setOrganizerAddress(const QString &address);
    void setOrganizerName(const QString &name);
    void setSubject(const QString &subject);
    void setDescription(const QString &description);
    void setIsScheduled(bool scheduled);
    void setIsEnded(bool ended);
    void enableInvite(bool enable);
    // Keeps a copy of its own; the start and end keep the clock time they show and move to the new zone.
    void setTimeZoneModel(TimeZoneModel *model);

    void setUri(const QString &uri);
    void setHaveModel(bool haveModel);
    void setConferenceInfoState(ParlovoxEnums::ConferenceInfoState state);
    void setConferenceSchedulerState(ParlovoxEnums::ConferenceSchedulerState state);
    void setParticipants(const QVariantList &participants) { mParticipants = participants; }

    bool computeIsEnded() const;

    Q_INVOKABLE void addParticipant(const QString &address);
    Q_INVOKABLE void addParticipants(const QStringList &addresses);
    Q_INVOKABLE void removeParticipant(const QString &address);
    Q_INVOKABLE void removeParticipant(int index);
    Q_INVOKABLE QString getParticipantAddressAt(int index) const;
    Q_INVOKABLE void clearParticipants();
    Q_INVOKABLE void resetParticipants(const QStringList &adresses);
    Q_INVOKABLE int getParticipantIndex(const QString &address) const;
    Q_INVOKABLE QString getStartEndDateString() const;
    Q_INVOKABLE void save();
    Q_INVOKABLE void undo();
    Q_INVOKABLE bool isAllDayConf() const;

    // SDK thread.
    void writeIntoModel(std::shared_ptr<ConferenceInfoModel> model);
    void writeFromModel(const std::shared_ptr<ConferenceInfoModel> &model);
    // GUI thread.
    void copyFrom(const ConferenceInfoCore &other);

    virtual void onInvitationsSent();

signals:
    void dateTimeChanged();
    void endDateTimeChanged();
    void durationChanged();
    void organizerAddressChanged();
    void organizerNameChanged();
    void subjectChanged();
    void descriptionChanged();
    void participantsChanged();
    void uriChanged();
    void haveModelChanged();
    void isScheduledChanged();
    void isEndedChanged();
    void inviteEnabledChanged();
    void conferenceInfoStateChanged();
    void conferenceSchedulerStateChanged();
    void timeZoneModelChanged();
    void saveFailed();
    void dataSaved();
    void invitationsSent();
    void removed(ConferenceInfoCore *confInfo);
    void lCancelCreation();
    void lCancelConferenceInfo();
    void lDeleteConferenceInfo();

private:
    void makeLinks();
    void readStoredMeeting(const std::shared_ptr<parlovox::ConferenceInfo> &conferenceInfo);
    void lookUpOrganizer();
    // Whole minutes from the start to the last written end; 60 without a start.
    int durationToEnd() const;
    // A local date-time read on the clock of the meeting's zone; any other kept as the instant it is.
    QDateTime inMeetingZone(const QDateTime &dateTime) const;
    void saveNewMeeting(QSharedPointer<ConferenceInfoCore> snapshot);
    void saveExistingMeeting(QSharedPointer<ConferenceInfoCore> snapshot);

    QWeakPointer<ConferenceInfoCore> mSelf;
    std::shared_ptr<ConferenceInfoModel> mConferenceInfoModel;
    QSharedPointer<SafeConnection<ConferenceInfoCore, ConferenceInfoModel>> mConfInfoModelConnection;
    QSharedPointer<SafeConnection<ConferenceInfoCore, CoreModel>> mCoreModelConnection;
    QDateTime mDateTime;
    QDateTime mEndDateTime;
    QDateTime mOccurrenceDateTime;
    int mDuration = 0;
    QString mOrganizerAddress;
    QString mOrganizerName;
    QString mSubject;
    QString mDescription;
    QString mUri;
    QVariantList mParticipants;
    QSharedPointer<TimeZoneModel> mTimeZoneModel;
    ParlovoxEnums::ConferenceSchedulerState mConferenceSchedulerState = ParlovoxEnums::ConferenceSchedulerState::Idle;
    ParlovoxEnums::ConferenceInfoState mConferenceInfoState = ParlovoxEnums::ConferenceInfoState::New;
    bool mHaveModel = false;
    bool mIsScheduled = false;
    bool mIsEnded = false;
    bool mInviteEnabled = true;
};
