#pragma once

#include <list>
#include <memory>
#include <string>

#include <parlovox/listener.hh>
#include <parlovox/participant.hh>
#include <parlovox/participant_device.hh>

namespace parlovox {

class Address;
class AudioDevice;
class Call;
class CallParams;
class ChatRoom;
class Conference;
class ConferenceListener;
class ConferenceParams;

// A conference this core takes part in, hosted by a focus; its members and devices come from the focus's
// conference event package. One object per conference.
class Conference {
public:
    enum class Layout : int { Grid = 0, ActiveSpeaker = 1 };
    // Also the numbering of ChatRoom::State.
    enum class State : int {
        None = 0,
        Instantiated = 1,
        CreationPending = 2,
        Created = 3,
        CreationFailed = 4,
        TerminationPending = 5,
        Terminated = 6,
        TerminationFailed = 7,
        Deleted = 8,
    };
    enum class SecurityLevel : int { None = 0, PointToPoint = 1, EndToEnd = 2 };

    virtual ~Conference() = default;

    virtual State getState() const = 0;
    // The local participant; null until the focus told who is here.
    virtual std::shared_ptr<Participant> getMe() const = 0;
    // Every participant but the local one.
    virtual std::list<std::shared_ptr<Participant>> getParticipantList() const = 0;
    // Every device, the local participant's first; complete when Created is reported.
    virtual std::list<std::shared_ptr<ParticipantDevice>> getParticipantDeviceList() const = 0;
    virtual std::shared_ptr<ParticipantDevice> getActiveSpeakerParticipantDevice() const = 0;
    virtual std::shared_ptr<ParticipantDevice> getScreenSharingParticipantDevice() const = 0;
    virtual std::shared_ptr<Participant> getScreenSharingParticipant() const = 0;
    // The call that carries this side's media; null before it is set up and after it ended.
    virtual std::shared_ptr<Call> getCall() const = 0;
    virtual std::string getSubject() const = 0;
    // This side records the conference's call (Call::startRecording: its own voice and the focus's mix), or the focus
    // says another member records it.
    virtual bool isRecording() const = 0;
    virtual std::shared_ptr<const ConferenceParams> getCurrentParams() const = 0;
    // Null until the focus gave the conference its address.
    virtual std::shared_ptr<const Address> getConferenceAddress() const = 0;
    // The conversation the focus made for a group call or meeting asked with chat (ConferenceParams::enableChat, a
    // meeting with StreamType::Text); null without one, or until this side was invited into it.
    virtual std::shared_ptr<ChatRoom> getChatRoom() const = 0;

    // Asks the focus to call each address into the conference; 0 when the request went out.
    virtual int inviteParticipants(const std::list<std::shared_ptr<Address>> &addresses,
                                   std::shared_ptr<CallParams> params) = 0;
    virtual int addParticipant(std::shared_ptr<Address> address) = 0;
    // Brings the peers of running calls into the conference; their calls end once they are in.
    virtual int addParticipants(const std::list<std::shared_ptr<Call>> &calls) = 0;
    // Via the focus, by an admin; the outcome comes as events.
    virtual int removeParticipant(std::shared_ptr<Participant> participant) = 0;
    virtual void setParticipantAdminStatus(std::shared_ptr<Participant> participant, bool admin) = 0;
    virtual int setSubject(const std::string &subject) = 0;

    virtual bool getMicrophoneMuted() const = 0;
    virtual void setMicrophoneMuted(bool muted) = 0;
    virtual std::shared_ptr<const AudioDevice> getInputAudioDevice() const = 0;
    virtual std::shared_ptr<const AudioDevice> getOutputAudioDevice() const = 0;
    virtual void setInputAudioDevice(std::shared_ptr<AudioDevice> device) = 0;
    virtual void setOutputAudioDevice(std::shared_ptr<AudioDevice> device) = 0;

    // Back in / on hold: the hold of the conference's call.
    virtual int enter() = 0;
    virtual int leave() = 0;
    // Stops the call's recording.
    virtual void stopRecording() = 0;
    // Hangs up this side's call; the focus ends the conference when its last member is gone.
    virtual void terminate() = 0;

    virtual void addListener(std::shared_ptr<ConferenceListener> listener) = 0;
    virtual void removeListener(std::shared_ptr<ConferenceListener> listener) = 0;
};

// Events of a conference, delivered on the thread that calls Core::iterate; the conference comes first.
class ConferenceListener : public Listener {
public:
    virtual void onAllowedParticipantListChanged(const std::shared_ptr<Conference> &conference) { (void)conference; }
    virtual void onParticipantAdded(const std::shared_ptr<Conference> &conference,
                                    const std::shared_ptr<Participant> &participant) {
        (void)conference, (void)participant;
    }
    virtual void onParticipantRemoved(const std::shared_ptr<Conference> &conference,
                                      const std::shared_ptr<const Participant> &participant) {
        (void)conference, (void)participant;
    }
    virtual void onParticipantDeviceAdded(const std::shared_ptr<Conference> &conference,
                                          const std::shared_ptr<ParticipantDevice> &device) {
        (void)conference, (void)device;
    }
    // The removed device still answers getAddress, isInConference and screenSharingEnabled.
    virtual void onParticipantDeviceRemoved(const std::shared_ptr<Conference> &conference,
                                            const std::shared_ptr<const ParticipantDevice> &device) {
        (void)conference, (void)device;
    }
    virtual void onParticipantDeviceJoiningRequest(const std::shared_ptr<Conference> &conference,
                                                   const std::shared_ptr<ParticipantDevice> &device) {
        (void)conference, (void)device;
    }
    virtual void onParticipantRoleChanged(const std::shared_ptr<Conference> &conference,
                                          const std::shared_ptr<Participant> &participant) {
        (void)conference, (void)participant;
    }
    virtual void onParticipantAdminStatusChanged(const std::shared_ptr<Conference> &conference,
                                                 const std::shared_ptr<const Participant> &participant) {
        (void)conference, (void)participant;
    }
    virtual void onParticipantDeviceStateChanged(const std::shared_ptr<Conference> &conference,
                                                 const std::shared_ptr<const ParticipantDevice> &device,
                                                 ParticipantDevice::State state) {
        (void)conference, (void)device, (void)state;
    }
    virtual void onParticipantDeviceScreenSharingChanged(const std::shared_ptr<Conference> &conference,
                                                         const std::shared_ptr<const ParticipantDevice> &device,
                                                         bool enabled) {
        (void)conference, (void)device, (void)enabled;
    }
    virtual void onParticipantDeviceMediaAvailabilityChanged(const std::shared_ptr<Conference> &conference,
                                                             const std::shared_ptr<const ParticipantDevice> &device) {
        (void)conference, (void)device;
    }
    virtual void onParticipantDeviceMediaCapabilityChanged(const std::shared_ptr<Conference> &conference,
                                                           const std::shared_ptr<const ParticipantDevice> &device) {
        (void)conference, (void)device;
    }
    virtual void onStateChanged(const std::shared_ptr<Conference> &conference, Conference::State state) {
        (void)conference, (void)state;
    }
    virtual void onAvailableMediaChanged(const std::shared_ptr<Conference> &conference) { (void)conference; }
    virtual void onSubjectChanged(const std::shared_ptr<Conference> &conference, const std::string &subject) {
        (void)conference, (void)subject;
    }
    virtual void onParticipantDeviceIsSpeakingChanged(const std::shared_ptr<Conference> &conference,
                                                      const std::shared_ptr<const ParticipantDevice> &device,
                                                      bool speaking) {
        (void)conference, (void)device, (void)speaking;
    }
    virtual void onParticipantDeviceIsMuted(const std::shared_ptr<Conference> &conference,
                                            const std::shared_ptr<const ParticipantDevice> &device, bool muted) {
        (void)conference, (void)device, (void)muted;
    }
    virtual void onAudioDeviceChanged(const std::shared_ptr<Conference> &conference,
                                      const std::shared_ptr<const AudioDevice> &device) {
        (void)conference, (void)device;
    }
    // Null when nobody speaks: read getActiveSpeakerParticipantDevice again.
    virtual void onActiveSpeakerParticipantDevice(const std::shared_ptr<Conference> &conference,
                                                  const std::shared_ptr<const ParticipantDevice> &device) {
        (void)conference, (void)device;
    }
    virtual void onFullStateReceived(const std::shared_ptr<Conference> &conference) { (void)conference; }
};

} // namespace parlovox
