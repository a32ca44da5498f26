/*
 * Declares the SDK-thread object that stands between one engine call and the rest of the
 * application. Requests come in through public methods that mostly return nothing, and the results
 * go out as Qt signals. The engine reports through the private listener overrides, most of which
 * have a signal of matching name and arguments. Two timers and the current conference and layout
 * are the state kept here, while the call itself is held by the listener base. Create the object
 * through the static factory, because listening needs a shared pointer to the finished object.
 */
#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <string>

#include <parlovox/call.hh>

namespace parlovox {
// These engine types appear here only behind shared pointers, so a declaration is enough. A source
// file that calls a method on one of them has to include its full header.
class Address;
class AudioDevice;
class CallParams;
class CallStats;
class Conference;
class Headers;
class InfoMessage;
} // namespace parlovox

// Declared outside the parlovox namespace because it is an application class. Moving it inside
// would name a different type.
class VideoSourceDescriptorModel;

// One engine call in the SDK thread: the interface's requests become engine calls here, and the call's events,
// duration, quality and microphone level come back as signals. Every operation runs in the SDK thread.
class CallModel : public ::Listener<parlovox::Call, parlovox::CallListener>,
                  public parlovox::CallListener,
                  public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(CallModel)

public:
    // The constructor cannot register the model as a listener, since no shared pointer owns the
    // object yet. Q_OBJECT needs a QObject as the first base, so the Listener base has to stay
    // first in the class's list.
    explicit CallModel(const std::shared_ptr<parlovox::Call> &call);
    // The timer members are destroyed here, and Qt cannot stop a running timer from another
    // thread. The last owner must therefore not simply delete the model from wherever it happens
    // to be.
    ~CallModel() override;

    // A model deleted in its own thread, already listening to its call.
    static std::shared_ptr<CallModel> create(const std::shared_ptr<parlovox::Call> &call);
    // Takes the model's own shared pointer, seen as the engine's listener interface. It can be
    // called only once a shared pointer owns the model.
    void setSelf(const std::shared_ptr<parlovox::CallListener> &listener);
    // Returns a copy of the shared pointer, so the call object stays alive for as long as the
    // caller keeps it, even if the model goes away meanwhile.
    std::shared_ptr<parlovox::Call> getMonitor() const { return mMonitor; }

    // The engine's record volume (dB) as a level from 0 to 1: the useful range is -20 to 4.
    static float mapMicrophoneVolume(float volume);
    // The end-of-call text of a reason; empty for an ordinary end and reasons without a text.
    static QString errorTextOfReason(parlovox::Reason reason);
    // Prepares new parameters to send local video or only receive it; an active screen share keeps sending.
    static void activateLocalVideo(std::shared_ptr<parlovox::CallParams> &params, bool enable);

    // This request and those below return nothing, so a caller learns the outcome from the signals
    // or the getters and should not assume that it took effect on return.
    void accept(bool withVideo);
    void decline();
    void terminate();
    void terminateAllCalls();
    void setPaused(bool paused);
    void transferTo(const std::shared_ptr<parlovox::Address> &address);
    // Takes a call that already exists, while transferTo() takes an address that may have no call
    // yet.
    void transferToAnother(const std::shared_ptr<parlovox::Call> &call);
    void sendDtmf(const QString &dtmf);

    void setMicrophoneMuted(bool muted);
    void setSpeakerMuted(bool muted);
    float getMicrophoneVolume() const;
    void setInputAudioDevice(const std::shared_ptr<parlovox::AudioDevice> &device);
    void setOutputAudioDevice(const std::shared_ptr<parlovox::AudioDevice> &device);
    // The device comes back as const: a caller can read it, but a change goes through the setters
    // above.
    std::shared_ptr<const parlovox::AudioDevice> getInputAudioDevice() const;
    std::shared_ptr<const parlovox::AudioDevice> getOutputAudioDevice() const;

    // Hands the call what to share (null: nothing chosen).
    void setVideoSourceDescriptorModel(const std::shared_ptr<VideoSourceDescriptorModel> &model);
    // Camera, local video and video as a whole are three separate switches. The first two have
    // their own change signals, cameraEnabledChanged and localVideoEnabledChanged.
    void setCameraEnabled(bool enabled);
    void setLocalVideoEnabled(bool enabled);
    void enableVideo(bool enabled);
    bool videoEnabled() const;

    void startRecording();
    void stopRecording();
    // A call placed by CallPlacer already has a record file in its parameters before the
    // invitation is sent, so this replaces a path rather than filling a gap.
    void setRecordFile(const std::string &path);
    std::string getRecordFile() const;

    void setConference(const std::shared_ptr<parlovox::Conference> &conference);
    std::shared_ptr<parlovox::Conference> getConference() const;
    // Asks the engine for another layout; the effective one is announced once the call runs again.
    void changeConferenceVideoLayout(ParlovoxEnums::ConferenceLayout layout);
    ParlovoxEnums::ConferenceLayout getConferenceVideoLayout() const;
    void updateConferenceVideoLayout();

    // In ZRTP both people compare a short text derived from the exchanged keys. A match shows that
    // nobody sits between them, so the token passed here must be what the user really chose or
    // heard.
    void checkAuthenticationToken(const QString &token);
    void skipZrtpAuthentication();
    bool getAuthenticationTokenVerified() const;
    std::string getLocalAuthenticationToken() const;
    // There is one local token but a list of remote ones, so a view can offer several candidates
    // for the user to choose from.
    QStringList getRemoteAuthenticationTokens() const;
    // ZRTP keeps secrets from earlier calls with the same peer. A mismatch means that the kept
    // secret does not agree with the peer's, which makes comparing the tokens matter again.
    bool getZrtpCacheMismatchFlag() const;
    std::shared_ptr<const parlovox::CallStats> getAudioStats() const;
    std::shared_ptr<const parlovox::CallStats> getVideoStats() const;
    std::shared_ptr<const parlovox::Address> getRemoteAddress() const;

    void updateCallErrorFromReason(parlovox::Reason reason);

signals:
    // A receiver living in another thread gets these signals through queued connections, thus
    // after the fact: the call may already have moved on when the slot runs.
    void microphoneMutedChanged(bool isMuted);
    void speakerMutedChanged(bool isMuted);
    void durationChanged(int duration);
    void qualityUpdated(float quality);
    void microphoneVolumeChanged(float volume);
    void remoteVideoEnabledChanged(bool remoteVideoEnabled);
    void cameraEnabledChanged(bool enabled);
    void localVideoEnabledChanged(bool enabled);
    void recordingChanged(const std::shared_ptr<parlovox::Call> &call, bool recording);
    // Carries the device's id rather than the device, so a receiver in another thread can compare
    // it without touching an engine object.
    void inputAudioDeviceChanged(const std::string &id);
    void outputAudioDeviceChanged(const std::string &id);
    // Has no argument: the receiver asks getConference() for the current value, in the SDK thread.
    void conferenceChanged();
    void videoDescriptorChanged();
    void conferenceVideoLayoutChanged(ParlovoxEnums::ConferenceLayout layout);
    void errorMessageChanged(const QString &error);
    // Reports one integer for each event, whereas sendDtmf() takes a string.
    void dtmfReceived(const std::shared_ptr<parlovox::Call> &call, int dtmf);
    void goclearAckSent(const std::shared_ptr<parlovox::Call> &call);
    void encryptionChanged(const std::shared_ptr<parlovox::Call> &call, bool on,
                           const std::string &authenticationToken);
    void sendMasterKeyChanged(const std::shared_ptr<parlovox::Call> &call, const std::string &sendMasterKey);
    void receiveMasterKeyChanged(const std::shared_ptr<parlovox::Call> &call, const std::string &receiveMasterKey);
    void infoMessageReceived(const std::shared_ptr<parlovox::Call> &call,
                             const std::shared_ptr<const parlovox::InfoMessage> &message);
    void stateChanged(const std::shared_ptr<parlovox::Call> &call, parlovox::Call::State state,
                      const std::string &message);
    void statsUpdated(const std::shared_ptr<parlovox::Call> &call,
                      const std::shared_ptr<const parlovox::CallStats> &stats);
    // Uses the same state type as stateChanged but reports on the transfer, so a receiver must not
    // take it for the state of this call.
    void transferStateChanged(const std::shared_ptr<parlovox::Call> &call, parlovox::Call::State state);
    void ackProcessing(const std::shared_ptr<parlovox::Call> &call, const std::shared_ptr<parlovox::Headers> &ack,
                       bool isReceived);
    // TMMBR is the RTCP message with which a receiver of media asks its sender to limit the bit
    // rate. The index tells which stream of the call it concerns.
    void tmmbrReceived(const std::shared_ptr<parlovox::Call> &call, int streamIndex, int tmmbr);
    void snapshotTaken(const std::shared_ptr<parlovox::Call> &call, const std::string &filePath);
    void nextVideoFrameDecoded(const std::shared_ptr<parlovox::Call> &call);
    void cameraNotWorking(const std::shared_ptr<parlovox::Call> &call, const std::string &cameraName);
    void videoDisplayErrorOccurred(const std::shared_ptr<parlovox::Call> &call, int errorCode);
    void audioDeviceChanged(const std::shared_ptr<parlovox::Call> &call,
                            const std::shared_ptr<parlovox::AudioDevice> &audioDevice);
    void remoteRecording(const std::shared_ptr<parlovox::Call> &call, bool recording);
    void authenticationTokenVerified(const std::shared_ptr<parlovox::Call> &call, bool verified);

private:
    // The overrides can be private because the engine calls them through the CallListener
    // interface. Keep the override keyword: if a signature differs from the interface, the build
    // then fails instead of the event being silently lost.
    void onDtmfReceived(const std::shared_ptr<parlovox::Call> &call, int dtmf) override;
    void onGoclearAckSent(const std::shared_ptr<parlovox::Call> &call) override;
    void onEncryptionChanged(const std::shared_ptr<parlovox::Call> &call, bool on,
                             const std::string &authenticationToken) override;
    void onAuthenticationTokenVerified(const std::shared_ptr<parlovox::Call> &call, bool verified) override;
    void onSendMasterKeyChanged(const std::shared_ptr<parlovox::Call> &call, const std::string &key) override;
    void onReceiveMasterKeyChanged(const std::shared_ptr<parlovox::Call> &call, const std::string &key) override;
    void onInfoMessageReceived(const std::shared_ptr<parlovox::Call> &call,
                               const std::shared_ptr<const parlovox::InfoMessage> &message) override;
    void onStateChanged(const std::shared_ptr<parlovox::Call> &call, parlovox::Call::State state,
                        const std::string &message) override;
    void onStatsUpdated(const std::shared_ptr<parlovox::Call> &call,
                        const std::shared_ptr<const parlovox::CallStats> &stats) override;
    void onTransferStateChanged(const std::shared_ptr<parlovox::Call> &call, parlovox::Call::State state) override;
    void onAckProcessing(const std::shared_ptr<parlovox::Call> &call, const std::shared_ptr<parlovox::Headers> &ack,
                         bool isReceived) override;
    void onTmmbrReceived(const std::shared_ptr<parlovox::Call> &call, int streamIndex, int tmmbr) override;
    void onSnapshotTaken(const std::shared_ptr<parlovox::Call> &call, const std::string &path) override;
    void onNextVideoFrameDecoded(const std::shared_ptr<parlovox::Call> &call) override;
    void onCameraNotWorking(const std::shared_ptr<parlovox::Call> &call, const std::string &cameraName) override;
    void onVideoDisplayErrorOccurred(const std::shared_ptr<parlovox::Call> &call, int errorCode) override;
    void onAudioDeviceChanged(const std::shared_ptr<parlovox::Call> &call,
                              const std::shared_ptr<parlovox::AudioDevice> &device) override;
    void onRemoteRecording(const std::shared_ptr<parlovox::Call> &call, bool recording) override;

    // The result is not const, so once held in a variable it can go through activateLocalVideo().
    std::shared_ptr<parlovox::CallParams> newParams() const;

    // Qt timers fire, start and stop only in the thread they live in, and they need its event
    // loop. This is one reason to build the model in the SDK thread.
    QTimer mDurationTimer;
    QTimer mMicroVolumeTimer;
    // A shared pointer: the conference object lives at least as long as it is kept here.
    std::shared_ptr<parlovox::Conference> mConference;
    // Invalid on purpose, so that the first computed layout is always announced.
    ParlovoxEnums::ConferenceLayout mConferenceVideoLayout = static_cast<ParlovoxEnums::ConferenceLayout>(-1);
};
