#pragma once

#include <cstdint>
#include <functional>

#include <parlovox/core.hh>
#include <parlovox/participant_device.hh>

#include "core/listener_list.hh"
#include "focus/conference_document.hh"
#include "video/frame_slot.hh"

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
    bool getStreamAvailability(StreamType type) const override;
    MediaDirection getStreamCapability(StreamType type) const override {
        return type == StreamType::Audio ? mAudio : type == StreamType::Video ? mVideo : MediaDirection::Inactive;
    }
    bool screenSharingEnabled() const override { return mScreen; }
    void *createNativeVideoWindowId() override;
    void setNativeVideoWindowId(void *id) override;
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
        bool video = false;
        bool screen = false;
    };
    Changes take(const focus::EndpointEntry &entry);
    // Tells this device's listeners; the conference tells its own.
    void tell(const Changes &changes);
    void leave() { mState = State::Left; }
    void setSecurityLevel(SecurityLevel level) { mSecurity = level; }

    // Where this device's renderers come from, and who draws its video once a renderer is bound.
    void attachVideo(std::weak_ptr<Core> core, std::function<void()> rendererChanged) {
        mCore = std::move(core);
        mRendererChanged = std::move(rendererChanged);
    }
    // The SSRC the focus forwards this device's video under; 0 when it sends none.
    std::uint32_t videoSource() const { return mVideoSource; }
    // The slot of the bound renderer; null when none.
    std::shared_ptr<video::FrameSlot> videoSlot() const { return mSlot; }
    // The error onVideoDisplayErrorOccurred tells when the pointer given to draw in is no live renderer of ours.
    static constexpr int NotARenderer = 1;

private:
    std::shared_ptr<const Address> mAddress;
    std::weak_ptr<Participant> mParticipant;
    std::string mName;
    State mState = State::Joining;
    bool mMuted = false;
    bool mSpeaking = false;
    time_t mJoined = 0;
    MediaDirection mAudio = MediaDirection::Inactive;
    MediaDirection mVideo = MediaDirection::Inactive;
    std::uint32_t mVideoSource = 0;
    bool mScreen = false;
    std::weak_ptr<Core> mCore;
    std::function<void()> mRendererChanged;
    std::shared_ptr<video::FrameSlot> mSlot;
    SecurityLevel mSecurity = SecurityLevel::None;
    core::ListenerList<ParticipantDeviceListener> mListeners;
};

} // namespace parlovox::conference
