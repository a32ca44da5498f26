#pragma once

#include <parlovox/participant_device.hh>

#include "core/listener_list.hh"
#include "focus/conference_document.hh"

namespace parlovox::conference {

// One device of a conference member, as the focus's documents describe it.
class ParticipantDeviceImpl final : public ParticipantDevice,
                                    public std::enable_shared_from_this<ParticipantDeviceImpl> {
public:
    ParticipantDeviceImpl(std::shared_ptr<const Address> address, std::weak_ptr<Participant> participant)
        : mAddress(std::move(address)), mParticipant(std::move(participant)) {}

    std::shared_ptr<const Address> getAddress() const override { return mAddress; }
    std::string getName() const override { return mName; }
    std::shared_ptr<Participant> getParticipant() const override { return mParticipant.lock(); }
    bool getIsMuted() const override { return mMuted; }
    bool getIsSpeaking() const override { return mSpeaking; }
    bool isInConference() const override { return mState != State::OnHold && mState != State::Left; }
    State getState() const override { return mState; }
    SecurityLevel getSecurityLevel() const override { return mSecurity; }
    time_t getTimeOfJoining() const override { return mJoined; }
    bool getStreamAvailability(StreamType type) const override {
        return type == StreamType::Audio && mAudio != MediaDirection::Inactive;
    }
    MediaDirection getStreamCapability(StreamType type) const override {
        return type == StreamType::Audio ? mAudio : MediaDirection::Inactive;
    }
    bool screenSharingEnabled() const override { return false; }
    void *createNativeVideoWindowId() override { return nullptr; }
    void setNativeVideoWindowId(void *) override {}
    void addListener(std::shared_ptr<ParticipantDeviceListener> listener) override {
        mListeners.add(std::move(listener));
    }
    void removeListener(std::shared_ptr<ParticipantDeviceListener> listener) override { mListeners.remove(listener); }

    // What changed between the device as it was and the entry, in the order the listeners hear of it.
    struct Changes {
        bool state = false;
        bool speaking = false;
        bool muted = false;
        bool media = false;
    };
    Changes take(const focus::EndpointEntry &entry);
    // Tells this device's listeners; the conference tells its own.
    void tell(const Changes &changes);
    void leave() { mState = State::Left; }
    void setSecurityLevel(SecurityLevel level) { mSecurity = level; }

private:
    std::shared_ptr<const Address> mAddress;
    std::weak_ptr<Participant> mParticipant;
    std::string mName;
    State mState = State::Joining;
    bool mMuted = false;
    bool mSpeaking = false;
    time_t mJoined = 0;
    MediaDirection mAudio = MediaDirection::Inactive;
    SecurityLevel mSecurity = SecurityLevel::None;
    core::ListenerList<ParticipantDeviceListener> mListeners;
};

} // namespace parlovox::conference
