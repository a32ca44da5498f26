/*
 * Holds a meeting's fields and converts them to and from the CalendarEvent that invitations are
 * written from and read into. clone() is assign() plus the two identifiers assign() leaves alone,
 * and both give the copy its own participants. Whichever way participants come in, by setter, copy
 * or event, entries without an address are kept out, because toEvent() dereferences the address
 * unchecked.
 */
#include "meeting/conference_info_impl.hh"

#include <random>

#include <parlovox/address.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant_info.hh>

#include "logging/log.hh"

namespace parlovox {
ConferenceInfo::~ConferenceInfo() = default;
} // namespace parlovox

namespace parlovox::meeting {

namespace {

// The enum value is the bit's position: a type with value 2 gives 1u << 2 = 4. Renumbering
// StreamType would change what a mask taken from capabilities() means.
unsigned bit(StreamType type) {
    return 1u << static_cast<unsigned>(type);
}

CalendarAttendee::Role attendeeRole(Participant::Role role) {
    switch (role) {
    case Participant::Role::Speaker:
        return CalendarAttendee::Role::Speaker;
    case Participant::Role::Listener:
        return CalendarAttendee::Role::Listener;
    // With no default label, a compiler that checks switches can point out a role added later;
    // until handled, it ends as Unknown.
    case Participant::Role::Unknown:
        break;
    }
    return CalendarAttendee::Role::Unknown;
}

Participant::Role participantRole(CalendarAttendee::Role role) {
    switch (role) {
    case CalendarAttendee::Role::Speaker:
        return Participant::Role::Speaker;
    case CalendarAttendee::Role::Listener:
        return Participant::Role::Listener;
    case CalendarAttendee::Role::Unknown:
        break;
    }
    return Participant::Role::Unknown;
}

// Carries over the address, as a clone, and the role. Anything else that must survive clone() or
// assign() has to be added here.
std::shared_ptr<ParticipantInfo> copyOf(const ParticipantInfo &info) {
    auto copy = std::make_shared<ParticipantInfo>(info.getAddress() ? info.getAddress()->clone() : nullptr);
    copy->setRole(info.getRole());
    return copy;
}

} // namespace

// Audio is on from the start. fromEvent() leaves the mask alone, so a received meeting is audio
// only until setCapabilities() or assign() changes it.
ConferenceInfoImpl::ConferenceInfoImpl() : mCapabilities(bit(StreamType::Audio)) {}

void ConferenceInfoImpl::setOrganizer(std::shared_ptr<const Address> organizer) {
    mOrganizer = organizer ? organizer->clone() : nullptr;
}

void ConferenceInfoImpl::setParticipantInfos(const std::list<std::shared_ptr<ParticipantInfo>> &participants) {
    // The entries kept are shared with the caller, so later changes to them show here; clone() is
    // what separates them.
    mParticipants.clear();
    for (const auto &participant : participants)
        if (participant && participant->getAddress())
            mParticipants.push_back(participant);
}

std::shared_ptr<ConferenceInfo> ConferenceInfoImpl::clone() const {
    auto copy = std::make_shared<ConferenceInfoImpl>();
    // assign() skips the row and the occurrence, so they are copied by hand; without them the
    // clone would no longer point at the same stored meeting.
    copy->assign(*this);
    copy->mStorageId = mStorageId;
    copy->mRecurrenceId = mRecurrenceId;
    return copy;
}

void ConferenceInfoImpl::setCapability(StreamType type, bool enabled) {
    // Touches one bit: with mask 1, enabling the type of value 1 gives 1 | 2 = 3, and disabling
    // the type of value 0 then gives 3 & ~1 = 2.
    mCapabilities = enabled ? (mCapabilities | bit(type)) : (mCapabilities & ~bit(type));
}

bool ConferenceInfoImpl::getCapability(StreamType type) const {
    return (mCapabilities & bit(type)) != 0;
}

void ConferenceInfoImpl::assign(const ConferenceInfoImpl &other) {
    // Without this, clearing mParticipants below would also empty the list about to be copied.
    if (&other == this)
        return;
    mDateTime = other.mDateTime;
    mDuration = other.mDuration;
    mSubject = other.mSubject;
    mDescription = other.mDescription;
    mOrganizer = other.mOrganizer;
    // The invitees are copied: a ParticipantInfo can be changed, and the two objects must not share them.
    mParticipants.clear();
    for (const auto &participant : other.mParticipants)
        mParticipants.push_back(copyOf(*participant));
    mState = other.mState;
    mUri = other.mUri;
    mCapabilities = other.mCapabilities;
    mUid = other.mUid;
    mSequence = other.mSequence;
}

// The capabilities, the recurrence id and the state are not written to the event; a cancellation
// shows only through the method passed in.
CalendarEvent ConferenceInfoImpl::toEvent(CalendarEvent::Method method) const {
    CalendarEvent event;
    event.method = method;
    event.uid = mUid;
    event.sequence = mSequence;
    event.start = mDateTime;
    event.durationMinutes = mDuration;
    event.subject = mSubject;
    event.description = mDescription;
    if (mOrganizer) {
        event.organizer = mOrganizer->asStringUriOnly();
        event.organizerName = mOrganizer->getDisplayName();
    }
    for (const auto &participant : mParticipants)
        event.attendees.push_back({participant->getAddress()->asStringUriOnly(),
                                   participant->getAddress()->getDisplayName(), attendeeRole(participant->getRole())});
    if (mUri)
        event.url = mUri->asStringUriOnly();
    return event;
}

std::shared_ptr<ConferenceInfoImpl> ConferenceInfoImpl::fromEvent(const CalendarEvent &event) {
    auto factory = Factory::get();
    auto organizer = factory->createAddress(event.organizer);
    if (!organizer)
        return nullptr;
    if (!event.organizerName.empty())
        organizer->setDisplayName(event.organizerName);
    auto info = std::make_shared<ConferenceInfoImpl>();
    info->mOrganizer = organizer;
    info->mUid = event.uid;
    info->mSequence = event.sequence;
    info->mDateTime = event.start;
    info->mRecurrenceId = event.recurrenceId;
    info->mDuration = event.durationMinutes;
    info->mSubject = event.subject;
    info->mDescription = event.description;
    for (const auto &attendee : event.attendees) {
        auto address = factory->createAddress(attendee.uri);
        // An attendee we cannot read is left out rather than losing the whole invitation.
        if (!address) {
            log(LogLevel::Warning, "meeting", "meeting " + event.uid + ": unreadable attendee left out");
            continue;
        }
        if (!attendee.name.empty())
            address->setDisplayName(attendee.name);
        auto participant = std::make_shared<ParticipantInfo>(address);
        participant->setRole(participantRole(attendee.role));
        info->mParticipants.push_back(participant);
    }
    // An address that cannot be read leaves mUri null but keeps the meeting, unlike an unreadable
    // organizer.
    if (!event.url.empty())
        info->mUri = factory->createAddress(event.url);
    // Cancel wins over the sequence: a cancellation with sequence 3 is Cancelled, a request with 3
    // is Updated, and a request with 0 is New.
    info->mState = event.method == CalendarEvent::Method::Cancel ? State::Cancelled
                   : event.sequence > 0                          ? State::Updated
                                                                 : State::New;
    return info;
}

std::string makeMeetingUid(const std::string &host) {
    // One generator per thread, seeded on first use, so concurrent calls need no lock.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 32; ++i)
        text += Digits[generator() % 16];
    // Host "example.org" gives 32 hex digits followed by "@example.org"; an empty host gives
    // "@parlovox" instead.
    return text + "@" + (host.empty() ? std::string("parlovox") : host);
}

} // namespace parlovox::meeting
