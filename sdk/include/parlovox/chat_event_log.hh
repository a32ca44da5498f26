#pragma once

#include <ctime>
#include <memory>
#include <string>

namespace parlovox {

class Address;
class CallLog;
class ChatMessage;

// One entry of a chat room's history. One object per entry: every history query and callback hands out the same
// shared_ptr while it is alive.
class EventLog {
public:
    enum class Type : int {
        None = 0,
        ConferenceCreated = 1,
        ConferenceTerminated = 2,
        ConferenceCallStarted = 3,
        ConferenceCallEnded = 4,
        ConferenceChatMessage = 5,
        ConferenceParticipantAdded = 6,
        ConferenceParticipantRemoved = 7,
        ConferenceParticipantSetAdmin = 8,
        ConferenceParticipantUnsetAdmin = 9,
        ConferenceParticipantDeviceAdded = 10,
        ConferenceParticipantDeviceRemoved = 11,
        ConferenceSubjectChanged = 12,
        ConferenceSecurityEvent = 13,
        ConferenceEphemeralMessageLifetimeChanged = 14,
        ConferenceEphemeralMessageEnabled = 15,
        ConferenceEphemeralMessageDisabled = 16,
        ConferenceAvailableMediaChanged = 18,
        ConferenceParticipantDeviceMediaAvailabilityChanged = 23,
    };

    // What a ConferenceSecurityEvent entry reports.
    enum class SecurityEventType : int {
        None = 0,
        // A participant's security level went down (a new unverified device, a key change).
        SecurityLevelDowngraded = 1,
        // A participant has more devices than the engine encrypts for.
        ParticipantMaxDeviceCountExceeded = 2,
        // A device of a participant presented another identity key than the one known for it.
        ParticipantIdentityKeyChanged = 3,
    };

    virtual ~EventLog();

    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    virtual Type getType() const = 0;
    virtual time_t getCreationTime() const = 0;
    // The message of a ConferenceChatMessage entry; null for other entries.
    virtual std::shared_ptr<ChatMessage> getChatMessage() const = 0;
    // Seconds of the room's ephemeral lifetime for the ephemeral entries (14 to 16); 0 for the others.
    virtual long getEphemeralMessageLifetime() const { return 0; }
    // The participant an entry of types 6 to 11 is about; null for the others.
    virtual std::shared_ptr<const Address> getParticipantAddress() const { return nullptr; }
    // The device of a device entry (10, 11); null for the others.
    virtual std::shared_ptr<const Address> getDeviceAddress() const { return nullptr; }
    // The new subject of a ConferenceSubjectChanged entry; "" for the others.
    virtual std::string getSubject() const { return {}; }
    // Security entries (13), which rooms without end-to-end encryption never have: a SecurityEventType number.
    virtual int getSecurityEventType() const { return 0; }
    virtual std::shared_ptr<const Address> getSecurityEventFaultyDeviceAddress() const { return nullptr; }
    // Calls are not kept in room histories.
    virtual std::shared_ptr<CallLog> getCallLog() const { return nullptr; }

protected:
    EventLog() = default;
};

} // namespace parlovox
