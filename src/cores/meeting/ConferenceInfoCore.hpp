#pragma once

#include "AbstractObject.hpp"
#include "tools/ParlovoxEnums.hpp"

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariantList>

#include <memory>

namespace parlovox {
class ConferenceInfo;
} // namespace parlovox

// One meeting as the interface shows it: copied from the engine's stored meeting in the SDK thread, or started
// empty for a meeting about to be created, then living in the GUI thread. Start, end and duration keep in step.
class ConferenceInfoCore : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ConferenceInfoCore)

    Q_PROPERTY(QDateTime dateTime READ getDateTime WRITE setDateTime NOTIFY dateTimeChanged)
    Q_PROPERTY(QDateTime endDateTime READ getEndDateTime WRITE setEndDateTime NOTIFY endDateTimeChanged)
    Q_PROPERTY(QDateTime dateTimeUtc READ getDateTimeUtc NOTIFY dateTimeChanged)
    Q_PROPERTY(QString startEndDateString READ getStartEndDateString NOTIFY dateTimeChanged)
    Q_PROPERTY(int duration READ getDuration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(
        QString organizerAddress READ getOrganizerAddress WRITE setOrganizerAddress NOTIFY organizerAddressChanged)
    Q_PROPERTY(QString organizerName READ getOrganizerName WRITE setOrganizerName NOTIFY organizerNameChanged)
    Q_PROPERTY(QString subject READ getSubject WRITE setSubject NOTIFY subjectChanged)
    Q_PROPERTY(QString description READ getDescription WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString uri READ getUri NOTIFY uriChanged)
    Q_PROPERTY(bool isScheduled READ isScheduled WRITE setIsScheduled NOTIFY isScheduledChanged)
    Q_PROPERTY(bool isEnded READ isEnded WRITE setIsEnded NOTIFY isEndedChanged)
    Q_PROPERTY(int participantCount READ getParticipantCount NOTIFY participantsChanged)
    Q_PROPERTY(QVariantList participants READ getParticipants NOTIFY participantsChanged)
    Q_PROPERTY(ParlovoxEnums::ConferenceInfoState state READ getConferenceInfoState NOTIFY conferenceInfoStateChanged)

public:
    // Callable from either thread; a record made in the SDK thread is handed to the GUI thread. A null meeting
    // makes a new one.
    static QSharedPointer<ConferenceInfoCore> create(std::shared_ptr<parlovox::ConferenceInfo> conferenceInfo);

    explicit ConferenceInfoCore(std::shared_ptr<parlovox::ConferenceInfo> conferenceInfo, QObject *parent = nullptr);
    ~ConferenceInfoCore() override;

    QDateTime getDateTime() const { return mDateTime; }
    // The start plus the duration, whatever end was last written.
    QDateTime getEndDateTime() const;
    QDateTime getDateTimeUtc() const { return mDateTime.toUTC(); }
    QDateTime getEndDateTimeUtc() const { return getEndDateTime().toUTC(); }
    int getDuration() const { return mDuration; }
    QString getOrganizerAddress() const { return mOrganizerAddress; }
    QString getOrganizerName() const { return mOrganizerName; }
    QString getSubject() const { return mSubject; }
    QString getDescription() const { return mDescription; }
    QString getUri() const { return mUri; }
    bool isScheduled() const { return mIsScheduled; }
    bool isEnded() const { return mIsEnded; }
    int getParticipantCount() const { return static_cast<int>(mParticipants.size()); }
    QVariantList getParticipants() const { return mParticipants; }
    ParlovoxEnums::ConferenceInfoState getConferenceInfoState() const { return mConferenceInfoState; }

    void setDateTime(const QDateTime &dateTime);
    void setEndDateTime(const QDateTime &endDateTime);
    void setDuration(int duration);
    void setOrganizerAddress(const QString &address);
    void setOrganizerName(const QString &name);
    void setSubject(const QString &subject);
    void setDescription(const QString &description);
    void setIsScheduled(bool scheduled);
    void setIsEnded(bool ended);

    bool computeIsEnded() const;
    Q_INVOKABLE QString getStartEndDateString() const;
    Q_INVOKABLE bool isAllDayConf() const;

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
    void isScheduledChanged();
    void isEndedChanged();
    void conferenceInfoStateChanged();

private:
    void readStoredMeeting(const parlovox::ConferenceInfo &conferenceInfo);
    void lookUpOrganizer();
    // Whole minutes from the start to the last written end; 60 without a start.
    int durationToEnd() const;

    QDateTime mDateTime;
    QDateTime mEndDateTime;
    int mDuration = 0;
    QString mOrganizerAddress;
    QString mOrganizerName;
    QString mSubject;
    QString mDescription;
    QString mUri;
    QVariantList mParticipants;
    ParlovoxEnums::ConferenceInfoState mConferenceInfoState = ParlovoxEnums::ConferenceInfoState::New;
    bool mIsScheduled = false;
    bool mIsEnded = false;
};
