#pragma once

#include <ctime>
#include <memory>
#include <string>

#include <parlovox/enums.hh>
#include <parlovox/listener.hh>

namespace parlovox {

class Address;
class Participant;
class ParticipantDeviceListener;

// One device of a conference member (a phone, a desktop), as the focus tells it.
class ParticipantDevice {
public:
    enum class State : int {
        Joining = 0,
        Present = 1,
        Leaving = 2,
        Left = 3,
        ScheduledForJoining = 4,
        ScheduledForLeaving = 5,
        OnHold = 6,
        Alerting = 7,
        MutedByFocus = 8,
    };

    virtual ~ParticipantDevice() = default;
    // Unique per device.
    virtual std::shared_ptr<const Address> getAddress() const = 0;
    virtual std::string getName() const = 0;
    virtual std::shared_ptr<Participant> getParticipant() const = 0;
    virtual bool getIsMuted() const = 0;
    virtual bool getIsSpeaking() const = 0;
    // False while on hold.
    virtual bool isInConference() const = 0;
    virtual State getState() const = 0;
    virtual SecurityLevel getSecurityLevel() const = 0;
    virtual time_t getTimeOfJoining() const = 0;
    virtual bool getStreamAvailability(StreamType type) const = 0;
    virtual MediaDirection getStreamCapability(StreamType type) const = 0;
    virtual bool screenSharingEnabled() const = 0;
    // A renderer for this device's video as the focus forwards it (the local device: our own pictures as sent); null
    // when no renderer plug-in is there. Binding null stops drawing.
    virtual void *createNativeVideoWindowId() = 0;
    virtual void setNativeVideoWindowId(void *id) = 0;
    virtual void addListener(std::shared_ptr<ParticipantDeviceListener> listener) = 0;
    virtual void removeListener(std::shared_ptr<ParticipantDeviceListener> listener) = 0;
};

// Events of one device of a conference, delivered on the thread that calls Core::iterate.
class ParticipantDeviceListener : public Listener {
public:
    virtual void onIsSpeakingChanged(const std::shared_ptr<ParticipantDevice> &device, bool speaking) {
        (void)device, (void)speaking;
    }
    virtual void onIsMuted(const std::shared_ptr<ParticipantDevice> &device, bool muted) { (void)device, (void)muted; }
    virtual void onScreenSharingChanged(const std::shared_ptr<ParticipantDevice> &device, bool enabled) {
        (void)device, (void)enabled;
    }
    virtual void onStateChanged(const std::shared_ptr<ParticipantDevice> &device, ParticipantDevice::State state) {
        (void)device, (void)state;
    }
    virtual void onStreamCapabilityChanged(const std::shared_ptr<ParticipantDevice> &device, MediaDirection direction,
                                           StreamType type) {
        (void)device, (void)direction, (void)type;
    }
    virtual void onThumbnailStreamCapabilityChanged(const std::shared_ptr<ParticipantDevice> &device,
                                                    MediaDirection direction) {
        (void)device, (void)direction;
    }
    virtual void onStreamAvailabilityChanged(const std::shared_ptr<ParticipantDevice> &device, bool available,
                                             StreamType type) {
        (void)device, (void)available, (void)type;
    }
    virtual void onThumbnailStreamAvailabilityChanged(const std::shared_ptr<ParticipantDevice> &device,
                                                      bool available) {
        (void)device, (void)available;
    }
    virtual void onVideoDisplayErrorOccurred(const std::shared_ptr<ParticipantDevice> &device, int errorCode) {
        (void)device, (void)errorCode;
    }
};

} // namespace parlovox
