#pragma once

#include "AbstractObject.hpp"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <list>
#include <memory>

#include <parlovox/conference_info.hh>
#include <parlovox/conference_scheduler.hh>

namespace parlovox {
class Address;
class ParticipantInfo;
} // namespace parlovox

class ConferenceSchedulerModel;

// One stored meeting in the SDK thread: its fields in Qt types, each write announced, and its scheduler driven to
// place, update, cancel or delete it. Invitations go out whenever the scheduler reports the meeting ready.
class ConferenceInfoModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ConferenceInfoModel)

public:
    explicit ConferenceInfoModel(const std::shared_ptr<parlovox::ConferenceInfo> &conferenceInfo,
                                 QObject *parent = nullptr);
    ~ConferenceInfoModel() override;

    std::shared_ptr<parlovox::ConferenceInfo> getConferenceInfo() const { return mConferenceInfo; }
    std::shared_ptr<ConferenceSchedulerModel> getConferenceScheduler() const { return mConferenceSchedulerModel; }
    // Empty: detaches the scheduler and deletes the stored meeting.
    void setConferenceScheduler(const std::shared_ptr<ConferenceSchedulerModel> &model);

    // The meeting's start in local time; invalid for a conference that was never scheduled.
    static QDateTime startOf(const parlovox::ConferenceInfo &conferenceInfo);
    QDateTime getDateTime() const;
    int getDuration() const;
    QString getSubject() const;
    QString getDescription() const;
    QString getOrganizerAddress() const;
    QString getOrganizerName() const;
    parlovox::ConferenceInfo::State getState() const;
    std::list<std::shared_ptr<parlovox::ParticipantInfo>> getParticipantInfos() const;
    bool inviteEnabled() const { return mInviteEnabled; }

    void setDateTime(const QDateTime &date);
    void setDuration(int duration);
    void setSubject(const QString &subject);
    void setDescription(const QString &description);
    // A text that is no address changes nothing.
    void setOrganizer(const QString &organizerAddress);
    void setParticipantInfos(const std::list<std::shared_ptr<parlovox::ParticipantInfo>> &participantInfos);
    void enableInvite(bool enable);

    void updateConferenceInfo();
    void cancelConference();
    void deleteConferenceInfo();

signals:
    void dateTimeChanged(const QDateTime &date);
    void durationChanged(int duration);
    void organizerChanged(const QString &organizer);
    void subjectChanged(const QString &subject);
    void descriptionChanged(const QString &description);
    void participantsChanged();
    void conferenceInfoDeleted();
    void conferenceInfoCanceled();
    void schedulerStateChanged(parlovox::ConferenceScheduler::State state);
    void infoStateChanged(parlovox::ConferenceInfo::State state);
    void invitationsSent(const std::list<std::shared_ptr<parlovox::Address>> &failedInvitations);
    void inviteEnabledChanged(bool enable);

private:
    void onSchedulerStateChanged(parlovox::ConferenceScheduler::State state);
    // False when the invitation parameters carry no chat part, and nothing went.
    bool sendInvitations();

    std::shared_ptr<parlovox::ConferenceInfo> mConferenceInfo;
    std::shared_ptr<ConferenceSchedulerModel> mConferenceSchedulerModel;
    bool mInviteEnabled = true;
};
