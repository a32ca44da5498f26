#pragma once

#include "AbstractObject.hpp"
#include "Listener.hpp"

#include <QObject>

#include <memory>
#include <string>

#include <parlovox/conference.hh>

namespace parlovox {
class Address;
class AudioDevice;
class ChatRoom;
} // namespace parlovox

// One engine conference in the SDK thread: its events become signals and the interface's requests engine calls.
// Every answer is asked from the engine when it is wanted; only the member who spoke last is remembered, which the
// engine forgets as soon as this user speaks.
class ConferenceModel : public ::Listener<parlovox::Conference, parlovox::ConferenceListener>,
                        public parlovox::ConferenceListener,
                        public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ConferenceModel)

public:
    explicit ConferenceModel(const std::shared_ptr<parlovox::Conference> &conference);
    ~ConferenceModel() override;

    // A model deleted in its own thread, already listening to its conference.
    static std::shared_ptr<ConferenceModel> create(const std::shared_ptr<parlovox::Conference> &conference);
    std::shared_ptr<parlovox::Conference> getMonitor() const { return mMonitor; }

    void addParticipant(const std::shared_ptr<parlovox::Address> &address);
    // Every participant whose URI is that address's.
    void removeParticipant(const std::shared_ptr<parlovox::Address> &address);
    void removeParticipant(const std::shared_ptr<parlovox::Participant> &participant);
    void setParticipantAdminStatus(std::shared_ptr<parlovox::Participant> participant, bool status);
    int getParticipantDeviceCount() const;
    // The device the speaker's tile shows: another member's shared screen, else the other member speaking, else the
    // one who spoke before while this user speaks, else the first other member. Never one of this user's own.
    std::shared_ptr<parlovox::ParticipantDevice> getShownSpeaker();
    bool isLocalScreenSharing() const;
    bool isScreenSharingEnabled() const;
    void toggleScreenSharing();
    void setMicrophoneMuted(bool isMuted);
    std::shared_ptr<const parlovox::AudioDevice> getInputAudioDevice() const;
    std::shared_ptr<const parlovox::AudioDevice> getOutputAudioDevice() const;
    void setInputAudioDevice(const std::shared_ptr<parlovox::AudioDevice> &device);
    void setOutputAudioDevice(const std::shared_ptr<parlovox::AudioDevice> &device);
    std::shared_ptr<parlovox::ChatRoom> getChatRoom() const;
    // The conference is recorded through its call: this side's voice and the mix the focus sends.
    void startRecording();
    void stopRecording();
    void setRecordFile(const std::string &path);
    void terminate();

signals:
    void microphoneMutedChanged(bool isMuted);
    // Named as the call's own signals; the engine reports none of these for a conference, so none is emitted.
    void speakerMutedChanged(bool isMuted);
    void durationChanged(int);
    void microphoneVolumeChanged(float);
    void remoteVideoEnabledChanged(bool remoteVideoEnabled);
    void localVideoEnabledChanged(bool enabled);
    void recordingChanged(bool recording);
    void speakerVolumeGainChanged(float volume);
    void microphoneVolumeGainChanged(float volume);
    void inputAudioDeviceChanged(const std::string &id);
    void outputAudioDeviceChanged(const std::string &id);
    void isLocalScreenSharingChanged(bool enabled);
    void isScreenSharingEnabledChanged(bool enabled);
    void participantDeviceCountChanged(const std::shared_ptr<parlovox::Conference> &conference, int count);
    void activeSpeakerParticipantDevice(const std::shared_ptr<parlovox::Conference> &conference,
                                        const std::shared_ptr<parlovox::ParticipantDevice> &participantDevice);
    void participantAdded(const std::shared_ptr<parlovox::Participant> &participant);
    void participantRemoved(const std::shared_ptr<const parlovox::Participant> &participant);
    void participantAdminStatusChanged(const std::shared_ptr<const parlovox::Participant> &participant);
    void participantDeviceAdded(const std::shared_ptr<parlovox::ParticipantDevice> &participantDevice);
    void participantDeviceRemoved(const std::shared_ptr<parlovox::Conference> &conference,
                                  const std::shared_ptr<const parlovox::ParticipantDevice> &participantDevice);
    void participantDeviceStateChanged(const std::shared_ptr<parlovox::Conference> &conference,
                                       const std::shared_ptr<const parlovox::ParticipantDevice> &device,
                                       parlovox::ParticipantDevice::State state);
    void participantDeviceMediaCapabilityChanged(
        const std::shared_ptr<const parlovox::ParticipantDevice> &participantDevice);
    void participantDeviceMediaAvailabilityChanged(
        const std::shared_ptr<const parlovox::ParticipantDevice> &participantDevice);
    void participantDeviceIsSpeakingChanged(const std::shared_ptr<const parlovox::ParticipantDevice> &participantDevice,
                                            bool isSpeaking);
    void participantDeviceScreenSharingChanged(const std::shared_ptr<const parlovox::ParticipantDevice> &device,
                                               bool enabled);
    void conferenceStateChanged(const std::shared_ptr<parlovox::Conference> &conference,
                                parlovox::Conference::State newState);
    void subjectChanged(const std::string &subject);

private:
    // A share started or stopped by anyone turns a grid with video into the active speaker's view.
    void onIsScreenSharingEnabledChanged();

    void onParticipantAdded(const std::shared_ptr<parlovox::Conference> &conference,
                            const std::shared_ptr<parlovox::Participant> &participant) override;
    void onParticipantRemoved(const std::shared_ptr<parlovox::Conference> &conference,
                              const std::shared_ptr<const parlovox::Participant> &participant) override;
    void onParticipantDeviceAdded(const std::shared_ptr<parlovox::Conference> &conference,
                                  const std::shared_ptr<parlovox::ParticipantDevice> &device) override;
    void onParticipantDeviceRemoved(const std::shared_ptr<parlovox::Conference> &conference,
                                    const std::shared_ptr<const parlovox::ParticipantDevice> &device) override;
    void onParticipantAdminStatusChanged(const std::shared_ptr<parlovox::Conference> &conference,
                                         const std::shared_ptr<const parlovox::Participant> &participant) override;
    void onParticipantDeviceStateChanged(const std::shared_ptr<parlovox::Conference> &conference,
                                         const std::shared_ptr<const parlovox::ParticipantDevice> &device,
                                         parlovox::ParticipantDevice::State state) override;
    void onParticipantDeviceScreenSharingChanged(const std::shared_ptr<parlovox::Conference> &conference,
                                                 const std::shared_ptr<const parlovox::ParticipantDevice> &device,
                                                 bool enabled) override;
    void onParticipantDeviceMediaAvailabilityChanged(
        const std::shared_ptr<parlovox::Conference> &conference,
        const std::shared_ptr<const parlovox::ParticipantDevice> &device) override;
    void onParticipantDeviceMediaCapabilityChanged(
        const std::shared_ptr<parlovox::Conference> &conference,
        const std::shared_ptr<const parlovox::ParticipantDevice> &device) override;
    void onStateChanged(const std::shared_ptr<parlovox::Conference> &conference,
                        parlovox::Conference::State newState) override;
    void onSubjectChanged(const std::shared_ptr<parlovox::Conference> &conference, const std::string &subject) override;
    void onParticipantDeviceIsSpeakingChanged(const std::shared_ptr<parlovox::Conference> &conference,
                                              const std::shared_ptr<const parlovox::ParticipantDevice> &device,
                                              bool isSpeaking) override;
    void onAudioDeviceChanged(const std::shared_ptr<parlovox::Conference> &conference,
                              const std::shared_ptr<const parlovox::AudioDevice> &device) override;
    void onActiveSpeakerParticipantDevice(const std::shared_ptr<parlovox::Conference> &conference,
                                          const std::shared_ptr<const parlovox::ParticipantDevice> &device) override;

    // Logs the refusal when the local participant is no administrator.
    bool refusedForNonAdmin(const char *request) const;
    bool isOtherMembersDevice(const std::shared_ptr<parlovox::ParticipantDevice> &device) const;

    std::weak_ptr<parlovox::ParticipantDevice> mLastOtherSpeaker;
};
