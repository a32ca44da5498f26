/*
 * Keeps a copy of one call's data in plain fields, so QML can read them in the GUI thread without
 * touching the engine. A property written through an l-signal keeps its old value until the
 * matching setter stores the new one, while one written through a setter calls the core directly.
 * State changes also drive the call list, which listens to stateChanged and reads the present and
 * previous states together to choose the current call. The conference and the video source are
 * held as shared cores and handed to QML wrapped in handles.
 */
#pragma once

#include "AbstractObject.hpp"
#include "AudioStats.hpp"
#include "SafeConnection.hpp"
#include "VideoStats.hpp"
#include "ZrtpStats.hpp"
#include "cores/conference/ConferenceCore.hpp"
#include "cores/conference/ConferenceGui.hpp"
#include "cores/videosource/VideoSourceDescriptorGui.hpp"
#include "models/call/CallModel.hpp"
#include "models/contact/MagicSearchModel.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// One engine call as the interface sees it, in the GUI thread. Requests from QML are l-signals carried out by the
// call's model in the SDK thread; the model's reports come back as property changes.
class CallCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(CallCore)

    Q_PROPERTY(ParlovoxEnums::CallStatus status READ getStatus NOTIFY statusChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::CallDir dir READ getDir NOTIFY dirChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::CallState state READ getState NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString lastErrorMessage READ getLastErrorMessage NOTIFY lastErrorMessageChanged FINAL)
    Q_PROPERTY(int duration READ getDuration NOTIFY durationChanged FINAL)
    Q_PROPERTY(int quality READ getQuality NOTIFY qualityChanged FINAL)
    Q_PROPERTY(bool speakerMuted READ getSpeakerMuted WRITE lSetSpeakerMuted NOTIFY speakerMutedChanged FINAL)
    Q_PROPERTY(bool microphoneMuted READ getMicrophoneMuted WRITE lSetMicrophoneMuted NOTIFY microphoneMutedChanged FINAL)
    Q_PROPERTY(bool paused READ getPaused WRITE lSetPaused NOTIFY pausedChanged FINAL)
    Q_PROPERTY(QString remoteName MEMBER mRemoteName NOTIFY remoteNameChanged FINAL)
    Q_PROPERTY(QString remoteAddress READ getRemoteAddress CONSTANT FINAL)
    Q_PROPERTY(QString localAddress READ getLocalAddress CONSTANT FINAL)
    Q_PROPERTY(bool tokenVerified READ getTokenVerified WRITE setTokenVerified NOTIFY securityUpdated FINAL)
    Q_PROPERTY(bool isMismatch READ getIsMismatch WRITE setIsMismatch NOTIFY securityUpdated FINAL)
    Q_PROPERTY(ParlovoxEnums::MediaEncryption encryption READ getEncryption NOTIFY securityUpdated FINAL)
    Q_PROPERTY(QString encryptionString READ getEncryptionString NOTIFY securityUpdated FINAL)
    Q_PROPERTY(QString localToken READ getLocalToken WRITE setLocalToken NOTIFY localTokenChanged FINAL)
    Q_PROPERTY(QStringList remoteTokens READ getRemoteTokens WRITE setRemoteTokens NOTIFY remoteTokensChanged FINAL)
    Q_PROPERTY(
        bool remoteVideoEnabled READ getRemoteVideoEnabled WRITE setRemoteVideoEnabled NOTIFY remoteVideoEnabledChanged FINAL)
    Q_PROPERTY(bool localVideoEnabled READ getLocalVideoEnabled NOTIFY localVideoEnabledChanged FINAL)
    Q_PROPERTY(bool cameraEnabled READ getCameraEnabled WRITE lSetCameraEnabled NOTIFY cameraEnabledChanged FINAL)
    Q_PROPERTY(bool recording READ getRecording WRITE setRecording NOTIFY recordingChanged FINAL)
    Q_PROPERTY(bool remoteRecording READ getRemoteRecording WRITE setRemoteRecording NOTIFY remoteRecordingChanged FINAL)
    Q_PROPERTY(bool recordable READ getRecordable WRITE setRecordable NOTIFY recordableChanged FINAL)
    Q_PROPERTY(float microVolume READ getMicrophoneVolume WRITE setMicrophoneVolume NOTIFY microphoneVolumeChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::CallState transferState READ getTransferState NOTIFY transferStateChanged FINAL)
    // A new handle at each read; null outside a conference.
    Q_PROPERTY(ConferenceGui *conference READ getConferenceGui NOTIFY conferenceChanged FINAL)
    Q_PROPERTY(bool isConference READ getIsConference NOTIFY isConferenceChanged FINAL)
    Q_PROPERTY(ParlovoxEnums::ConferenceLayout conferenceVideoLayout READ getConferenceVideoLayout WRITE
                   lSetConferenceVideoLayout NOTIFY conferenceVideoLayoutChanged FINAL)
    Q_PROPERTY(ZrtpStats zrtpStats READ getZrtpStats WRITE setZrtpStats NOTIFY zrtpStatsChanged FINAL)
    Q_PROPERTY(AudioStats audioStats READ getAudioStats WRITE setAudioStats NOTIFY audioStatsChanged FINAL)
    Q_PROPERTY(VideoStats videoStats READ getVideoStats WRITE setVideoStats NOTIFY videoStatsChanged FINAL)
    Q_PROPERTY(bool isStarted READ getIsStarted WRITE setIsStarted NOTIFY isStartedChanged FINAL)
    // A new handle at each read; writing one hands its choice to the call.
    Q_PROPERTY(VideoSourceDescriptorGui *videoSourceDescriptor READ getVideoSourceDescriptor WRITE
                   lSetVideoSourceDescriptor NOTIFY videoSourceDescriptorChanged FINAL)

public:
    // SDK thread: builds the core and its model, wires them and moves the core to the GUI thread.
    static QSharedPointer<CallCore> create(const std::shared_ptr<parlovox::Call> &call);

    explicit CallCore(const std::shared_ptr<parlovox::Call> &call);
    ~CallCore() override;

    // Receives the shared pointer that owns this core. It is a separate step after construction
    // because no such pointer exists yet while the constructor runs, and a SafeConnection is made
    // from one.
    void setSelf(QSharedPointer<CallCore> me);
    // Used in the SDK thread only.
    std::shared_ptr<CallModel> getModel() const { return mCallModel; }

    ParlovoxEnums::CallStatus getStatus() const { return mStatus; }
    ParlovoxEnums::CallDir getDir() const { return mDir; }
    ParlovoxEnums::CallState getState() const { return mState; }
    // The state before the present one: tells a call that starts running from one whose session was only updated.
    ParlovoxEnums::CallState getPreviousState() const { return mPreviousState; }
    QString getLastErrorMessage() const { return mLastErrorMessage; }
    int getDuration() const { return mDuration; }
    // The fraction is cut off, not rounded: 3.9 reads as 3. A change from 3.2 to 3.8 can therefore
    // go out through qualityChanged, which carries the float, while the property still reads 3.
    int getQuality() const { return static_cast<int>(mQuality); }
    bool getSpeakerMuted() const { return mSpeakerMuted; }
    bool getMicrophoneMuted() const { return mMicrophoneMuted; }
    bool getPaused() const { return mPaused; }
    QString getRemoteName() const { return mRemoteName; }
    QString getRemoteAddress() const { return mRemoteAddress; }
    QString getLocalAddress() const { return mLocalAddress; }
    bool getTokenVerified() const { return mTokenVerified; }
    bool getIsMismatch() const { return mIsMismatch; }
    ParlovoxEnums::MediaEncryption getEncryption() const { return mEncryption; }
    QString getEncryptionString() const;
    QString getLocalToken() const { return mLocalToken; }
    QStringList getRemoteTokens() const { return mRemoteTokens; }
    bool getRemoteVideoEnabled() const { return mRemoteVideoEnabled; }
    bool getLocalVideoEnabled() const { return mLocalVideoEnabled; }
    bool getCameraEnabled() const { return mCameraEnabled; }
    bool getRecording() const { return mRecording; }
    bool getRemoteRecording() const { return mRemoteRecording; }
    bool getRecordable() const { return mRecordable; }
    float getMicrophoneVolume() const { return mMicroVolume; }
    ParlovoxEnums::CallState getTransferState() const { return mTransferState; }
    bool getIsConference() const { return mIsConference; }
    // For C++ code: it shares ownership of the conference core and creates no handle, unlike
    // getConferenceGui().
    QSharedPointer<ConferenceCore> getConferenceCore() const { return mConferenceCore; }
    ConferenceGui *getConferenceGui() const;
    ParlovoxEnums::ConferenceLayout getConferenceVideoLayout() const { return mConferenceVideoLayout; }
    // The three statistics are returned by value, so changing the returned object leaves the core
    // as it was until it is passed back to the matching setter.
    ZrtpStats getZrtpStats() const { return mZrtpStats; }
    AudioStats getAudioStats() const { return mAudioStats; }
    VideoStats getVideoStats() const { return mVideoStats; }
    bool getIsStarted() const { return mIsStarted; }
    // Since reads give different handles, comparing two of them by pointer does not tell whether
    // the source has changed.
    VideoSourceDescriptorGui *getVideoSourceDescriptor() const;
    void setVideoSourceDescriptor(QSharedPointer<VideoSourceDescriptorCore> descriptor);

    // No lock guards the fields, and QML reads them in the GUI thread, so the setters belong in
    // that thread: a value reported in the SDK thread has to be carried over first.
    void setStatus(ParlovoxEnums::CallStatus status);
    // Both mState and mPreviousState must be up to date before stateChanged goes out, because
    // CallList reads the getters in its slot rather than the signal's argument. When
    // StreamsRunning follows Updating, it has to find StreamsRunning as the state and Updating as
    // the previous one, or an update would count as a start.
    void setState(ParlovoxEnums::CallState state);
    void setTransferState(ParlovoxEnums::CallState state);
    void setLastErrorMessage(const QString &message);
    void setDuration(int duration);
    void setIsStarted(bool started);
    void setQuality(float quality);
    void setSpeakerMuted(bool muted);
    void setMicrophoneMuted(bool muted);
    void setPaused(bool paused);
    void setEncryption(ParlovoxEnums::MediaEncryption encryption);
    void setTokenVerified(bool verified);
    void setIsMismatch(bool mismatch);
    void setLocalToken(const QString &token);
    void setRemoteTokens(const QStringList &tokens);
    void setRemoteVideoEnabled(bool enabled);
    // QML can only read this one: localVideoEnabled has no WRITE. What it can switch is
    // cameraEnabled, through lSetCameraEnabled.
    void setLocalVideoEnabled(bool enabled);
    void setCameraEnabled(bool enabled);
    void setRecording(bool recording);
    void setRemoteRecording(bool recording);
    void setRecordable(bool recordable);
    void setMicrophoneVolume(float volume);
    // The conference and the isConference flag are separate properties with separate signals, so
    // QML code that reacts to one of them cannot assume that the other has changed yet.
    void setConference(const QSharedPointer<ConferenceCore> &conference);
    void setIsConference(bool isConference);
    void setConferenceVideoLayout(ParlovoxEnums::ConferenceLayout layout);
    void setZrtpStats(const ZrtpStats &stats);
    void setAudioStats(const AudioStats &stats);
    void setVideoStats(const VideoStats &stats);

signals:
    void isStartedChanged();
    void statusChanged(ParlovoxEnums::CallStatus status);
    void stateChanged(ParlovoxEnums::CallState state);
    void dirChanged(ParlovoxEnums::CallDir dir);
    void lastErrorMessageChanged();
    void durationChanged(int duration);
    void qualityChanged(float quality);
    void speakerMutedChanged();
    void microphoneMutedChanged();
    void pausedChanged();
    void transferStateChanged();
    // Shared by tokenVerified, isMismatch, encryption and encryptionString: one emission makes QML
    // bindings on the four read again, so changing one of these values needs no signal of its own.
    void securityUpdated();
    // Not the notifier of the tokenVerified property, whose bindings follow securityUpdated.
    void tokenVerified();
    void localTokenChanged();
    void remoteTokensChanged();
    void remoteVideoEnabledChanged(bool remoteVideoEnabled);
    void localVideoEnabledChanged();
    void cameraEnabledChanged();
    void recordingChanged();
    void remoteRecordingChanged();
    void recordableChanged();
    void microphoneVolumeChanged();
    void conferenceChanged();
    void isConferenceChanged();
    void conferenceVideoLayoutChanged();
    void zrtpStatsChanged();
    void audioStatsChanged();
    void videoStatsChanged();
    void remoteNameChanged();
    void videoSourceDescriptorChanged();

    // From here on the signals are requests: emitting one changes no field by itself.
    void lAccept(bool withVideo);
    void lDecline();
    void lTerminate();
    void lTerminateAllCalls();
    // Doubles as the WRITE of speakerMuted, which works since a Qt signal is a public member
    // function. Assigning true in QML emits lSetSpeakerMuted(true), and the property still reads
    // false until setSpeakerMuted(true) runs.
    void lSetSpeakerMuted(bool muted);
    void lSetMicrophoneMuted(bool isMuted);
    void lSetCameraEnabled(bool enabled);
    // CallList emits this with false to resume the next call once the current one has been
    // released.
    void lSetPaused(bool paused);
    void lTransferCall(QString address);
    void lTransferCallToAnother(QString uri);
    void lStartRecording();
    void lStopRecording();
    void lCheckAuthenticationTokenSelected(QString token);
    void lSkipZrtpAuthentication();
    void lSetInputAudioDevice(QString id);
    void lSetOutputAudioDevice(QString id);
    void lSendDtmf(QString dtmf);
    void lSetVideoSourceDescriptor(VideoSourceDescriptorGui *descriptor);
    void lSetConferenceVideoLayout(ParlovoxEnums::ConferenceLayout layout);

private:
    // The flag and the subject arrive as plain values, so handling a new state in the GUI thread
    // needs no access to the engine call for them.
    void onStateChanged(ParlovoxEnums::CallState state, bool isConference, const QString &subject);
    static QString meetingSubjectOf(const parlovox::Call &call);
    void showMeetingName(const QString &subject);
    void onRecordingChanged(bool recording, const QString &recordFile);
    void onAuthenticationTokenVerified(bool verified);
    // Names a caller that no local contact matches from the remote contact directories. SDK thread.
    void findRemoteFriend(QSharedPointer<CallCore> me);

    bool mIsStarted = false;
    // Holding the model keeps it alive at least as long as the core.
    std::shared_ptr<CallModel> mCallModel;
    QSharedPointer<VideoSourceDescriptorCore> mVideoSourceDescriptor;
    QSharedPointer<ConferenceCore> mConferenceCore;
    ParlovoxEnums::CallStatus mStatus = ParlovoxEnums::CallStatus::Success;
    ParlovoxEnums::CallState mState = ParlovoxEnums::CallState::Idle;
    // Starting from Idle makes the first run count as a start: CallList treats StreamsRunning as a
    // mere update just when Updating or UpdatedByRemote came before it.
    ParlovoxEnums::CallState mPreviousState = ParlovoxEnums::CallState::Idle;
    // Takes the same values as mState but has its own property and signal, so a transfer can be
    // followed apart from the call's own state.
    ParlovoxEnums::CallState mTransferState = ParlovoxEnums::CallState::Idle;
    ParlovoxEnums::CallDir mDir = ParlovoxEnums::CallDir::Outgoing;
    ParlovoxEnums::ConferenceLayout mConferenceVideoLayout = ParlovoxEnums::ConferenceLayout::ActiveSpeaker;
    ParlovoxEnums::MediaEncryption mEncryption = ParlovoxEnums::MediaEncryption::None;
    QString mLastErrorMessage;
    // MEMBER makes the property writable from QML too, and the generated code emits
    // remoteNameChanged when a written value differs. C++ code that assigns the field has to emit
    // the signal itself.
    QString mRemoteName;
    QString mRemoteUsername;
    // Both addresses are CONSTANT properties: QML is never told of a change to them, so they must
    // be set before the core reaches QML.
    QString mRemoteAddress;
    QString mLocalAddress;
    bool mTokenVerified = false;
    bool mIsMismatch = false;
    int mDuration = 0;
    float mQuality = 0;
    bool mSpeakerMuted = false;
    bool mMicrophoneMuted = false;
    bool mLocalVideoEnabled = false;
    bool mCameraEnabled = false;
    bool mPaused = false;
    bool mRemoteVideoEnabled = false;
    bool mRecording = false;
    bool mRemoteRecording = false;
    bool mRecordable = false;
    bool mIsConference = false;
    QString mLocalToken;
    QStringList mRemoteTokens;
    float mMicroVolume = 0;
    QSharedPointer<SafeConnection<CallCore, CallModel>> mCallModelConnection;
    ZrtpStats mZrtpStats;
    AudioStats mAudioStats;
    VideoStats mVideoStats;
    // A second model beside mCallModel, which is why it has its own connection below. Both
    // pointers start out null.
    std::shared_ptr<MagicSearchModel> mRemoteMagicSearchModel;
    bool mShouldFindRemoteFriend = false;
    QSharedPointer<SafeConnection<CallCore, MagicSearchModel>> mRemoteMagicSearchConnection;
};
