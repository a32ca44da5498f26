#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>

#include <parlovox/enums.hh>

namespace parlovox {

class Address;
class ParticipantInfo;

// A meeting: when, how long, about what, organised by whom, with whom, and the conference address the server gave
// it. The meetings of an account are stored (Account::getConferenceInformationList); a stored meeting is the same
// object wherever it is handed out, and edits go to a clone given to a ConferenceScheduler.
class ConferenceInfo {
public:
    enum class State : int { New = 0, Updated = 1, Cancelled = 2 };

    virtual ~ConferenceInfo();
    ConferenceInfo(const ConferenceInfo &) = delete;
    ConferenceInfo &operator=(const ConferenceInfo &) = delete;

    // Start in seconds since 1970 UTC; -1 when none.
    virtual time_t getDateTime() const = 0;
    virtual void setDateTime(time_t dateTime) = 0;
    // The start of the one occurrence of a recurring meeting that an invitation or a cancellation is about (its
    // RECURRENCE-ID), in seconds since 1970 UTC; -1 when it is about the whole meeting, as a stored meeting is.
    virtual time_t getRecurrenceId() const = 0;
    // Minutes.
    virtual unsigned getDuration() const = 0;
    virtual void setDuration(unsigned minutes) = 0;
    virtual std::string getSubject() const = 0;
    virtual void setSubject(const std::string &subject) = 0;
    virtual std::string getDescription() const = 0;
    virtual void setDescription(const std::string &description) = 0;
    // Null when none.
    virtual std::shared_ptr<const Address> getOrganizer() const = 0;
    virtual void setOrganizer(std::shared_ptr<const Address> organizer) = 0;
    // The invitees, in the order they were set.
    virtual std::list<std::shared_ptr<ParticipantInfo>> getParticipantInfos() const = 0;
    virtual void setParticipantInfos(const std::list<std::shared_ptr<ParticipantInfo>> &participants) = 0;
    virtual State getState() const = 0;
    // The conference's address; null until the server gave one.
    virtual std::shared_ptr<const Address> getUri() const = 0;
    // A writable copy, the same meeting for the scheduler and the store.
    virtual std::shared_ptr<ConferenceInfo> clone() const = 0;
    // The media of the meeting.
    virtual void setCapability(StreamType type, bool enabled) = 0;
    virtual bool getCapability(StreamType type) const = 0;

protected:
    ConferenceInfo() = default;
};

} // namespace parlovox
