#pragma once

#include "AbstractObject.hpp"
#include "ParticipantDeviceGui.hpp"
#include "ParticipantGui.hpp"
#include "SafeConnection.hpp"
#include "models/conference/ConferenceModel.hpp"

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The conference a call takes part in, as the interface sees it, in the GUI thread.
class ConferenceCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(ConferenceCore)

    Q_PROPERTY(QDateTime startDate READ getStartDate CONSTANT FINAL)
    Q_PROPERTY(bool isChatEnabled READ getIsChatEnabled NOTIFY isChatEnabledChanged FINAL)
    Q_PROPERTY(bool isReady READ getIsReady WRITE setIsReady NOTIFY isReadyChanged FINAL)
    Q_PROPERTY(bool isRecording READ getIsRecording WRITE setIsRecording NOTIFY isRecordingChanged FINAL)
    Q_PROPERTY(QString subject READ getSubject WRITE setSubject NOTIFY subjectChanged FINAL)
    Q_PROPERTY(QString uri MEMBER mUri NOTIFY conferenceUriChanged FINAL)
    Q_PROPERTY(bool isLocalScreenSharing READ getIsLocalScreenSharing WRITE setIsLocalScreenSharing NOTIFY
                   isLocalScreenSharingChanged FINAL)
    Q_PROPERTY(bool isScreenSharingEnabled READ getIsScreenSharingEnabled WRITE setIsScreenSharingEnabled NOTIFY
                   isScreenSharingEnabledChanged FINAL)
    Q_PROPERTY(int participantDeviceCount READ getParticipantDeviceCount NOTIFY participantDeviceCountChanged FINAL)
    Q_PROPERTY(
        ParticipantDeviceGui *activeSpeakerDevice READ getActiveSpeakerDeviceGui NOTIFY activeSpeakerDeviceChanged FINAL)
    // A new handle at each read, also on a core without a participant until the server names the local one.
    Q_PROPERTY(ParticipantGui *me READ getMeGui NOTIFY meChanged FINAL)

public:
    // SDK thread: builds the core and its model, wires them and moves the core to the GUI thread.
    static QSharedPointer<ConferenceCore> create(const std::shared_ptr<parlovox::Conference> &conference);

    explicit ConferenceCore(const std::shared_ptr<parlovox::Conference> &conference);
    ~ConferenceCore() override;

    void setSelf(QSharedPointer<ConferenceCore> me);
    // Fixed for the core's life; used in the SDK thread only.
    std::shared_ptr<ConferenceModel> getModel() const { return mConferenceModel; }

    QDateTime getStartDate() const { return mStartDate; }
    bool getIsChatEnabled() const { return mIsChatEnabled; }
    bool getIsReady() const { return mIsReady; }
    bool getIsRecording() const { return mIsRecording; }
    QString getSubject() const { return mSubject; }
    QString getUri() const { return mUri; }
    bool getIsLocalScreenSharing() const { return mIsLocalScreenSharing; }
    bool getIsScreenSharingEnabled() const { return mIsScreenSharingEnabled; }
    int getParticipantDeviceCount() const { return mParticipantDeviceCount; }
    QSharedPointer<ParticipantDeviceCore> getActiveSpeakerDevice() const { return mActiveSpeakerDevice; }
    // A new handle at each read; null without an active speaker.
    ParticipantDeviceGui *getActiveSpeakerDeviceGui() const;
    ParticipantGui *getMeGui() const;
    QSharedPointer<ParticipantCore> getMe() const { return mMe; }
    Q_INVOKABLE qint64 getElapsedSeconds() const;

    void setIsReady(bool ready);
    void setIsRecording(bool recording);
    void setSubject(const QString &subject);
    void setIsChatEnabled(bool enabled);
    void setIsLocalScreenSharing(bool sharing);
    void setIsScreenSharingEnabled(bool enabled);
    void setParticipantDeviceCount(int count);
    void setActiveSpeakerDevice(const QSharedPointer<ParticipantDeviceCore> &device);
    void setMe(const QSharedPointer<ParticipantCore> &me);

signals:
    void isReadyChanged();
    void isLocalScreenSharingChanged();
    void isScreenSharingEnabledChanged();
    void participantDeviceCountChanged();
    void activeSpeakerDeviceChanged();
    void subjectChanged();
    void isChatEnabledChanged();
    void isRecordingChanged();
    void conferenceUriChanged();
    void meChanged();

    void lToggleScreenSharing();

private:
    // SDK thread: a core of the device the speaker's tile shows, null when there is none.
    QSharedPointer<ParticipantDeviceCore> shownSpeaker() const;

    QSharedPointer<SafeConnection<ConferenceCore, ConferenceModel>> mConferenceModelConnection;
    std::shared_ptr<ConferenceModel> mConferenceModel;
    QSharedPointer<ParticipantDeviceCore> mActiveSpeakerDevice;
    QSharedPointer<ParticipantCore> mMe;
    int mParticipantDeviceCount = 0;
    bool mIsReady = false;
    bool mIsRecording = false;
    bool mIsLocalScreenSharing = false;
    bool mIsScreenSharingEnabled = false;
    bool mIsChatEnabled = false;
    QString mSubject;
    QString mUri;
    QDateTime mStartDate;
};
