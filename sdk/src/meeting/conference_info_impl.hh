#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <parlovox/conference_info.hh>

#include "meeting/icalendar.hh"

namespace parlovox::meeting {

// A meeting's fields, and what the engine keeps beside them: the iCalendar UID and SEQUENCE that tie invitations,
// updates and cancellations to it, and its row in the store.
class ConferenceInfoImpl final : public ConferenceInfo {
public:
    ConferenceInfoImpl();

    time_t getDateTime() const override { return mDateTime; }
    void setDateTime(time_t dateTime) override { mDateTime = dateTime < 0 ? -1 : dateTime; }
    time_t getRecurrenceId() const override { return mRecurrenceId; }
    unsigned getDuration() const override { return mDuration; }
    void setDuration(unsigned minutes) override { mDuration = minutes; }
    std::string getSubject() const override { return mSubject; }
    void setSubject(const std::string &subject) override { mSubject = subject; }
    std::string getDescription() const override { return mDescription; }
    void setDescription(const std::string &description) override { mDescription = description; }
    std::shared_ptr<const Address> getOrganizer() const override { return mOrganizer; }
    void setOrganizer(std::shared_ptr<const Address> organizer) override;
    std::list<std::shared_ptr<ParticipantInfo>> getParticipantInfos() const override { return mParticipants; }
    void setParticipantInfos(const std::list<std::shared_ptr<ParticipantInfo>> &participants) override;
    State getState() const override { return mState; }
    std::shared_ptr<const Address> getUri() const override { return mUri; }
    std::shared_ptr<ConferenceInfo> clone() const override;
    void setCapability(StreamType type, bool enabled) override;
    bool getCapability(StreamType type) const override;

    const std::string &uid() const { return mUid; }
    void setUid(const std::string &uid) { mUid = uid; }
    unsigned sequence() const { return mSequence; }
    void setSequence(unsigned sequence) { mSequence = sequence; }
    void setState(State state) { mState = state; }
    void setUri(std::shared_ptr<const Address> uri) { mUri = std::move(uri); }
    unsigned capabilities() const { return mCapabilities; }
    void setCapabilities(unsigned capabilities) { mCapabilities = capabilities; }
    std::int64_t storageId() const { return mStorageId; }
    void setStorageId(std::int64_t id) { mStorageId = id; }

    // Stored, a meeting is the meeting held here, whichever occurrence the message that brought it named.
    void forgetRecurrenceId() { mRecurrenceId = -1; }
    // Takes every field of other, the row and the occurrence aside: the stored object follows the scheduler or a
    // received update.
    void assign(const ConferenceInfoImpl &other);
    CalendarEvent toEvent(CalendarEvent::Method method) const;
    // Null when the event names no usable organizer.
    static std::shared_ptr<ConferenceInfoImpl> fromEvent(const CalendarEvent &event);

private:
    time_t mDateTime = -1;
    time_t mRecurrenceId = -1;
    unsigned mDuration = 0;
    std::string mSubject;
    std::string mDescription;
    std::shared_ptr<const Address> mOrganizer;
    std::list<std::shared_ptr<ParticipantInfo>> mParticipants;
    State mState = State::New;
    std::shared_ptr<const Address> mUri;
    unsigned mCapabilities;
    std::string mUid;
    unsigned mSequence = 0;
    std::int64_t mStorageId = 0;
};

// A new UID for a meeting (RFC 5545 3.8.4.7): random, unique without a registry.
std::string makeMeetingUid(const std::string &host);

} // namespace parlovox::meeting
