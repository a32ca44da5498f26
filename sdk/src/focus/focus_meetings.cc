/*
 * Keeps scheduled meetings as conferences that stay alive while empty, until the meeting's end
 * time. An iCalendar body sent to the audio-video factory creates, updates or cancels a meeting,
 * which is held in mMeetings and in mMeetingStore under the same id as its conference in
 * mConferences. At start-up the stored meetings that are not yet over get their conferences back.
 * The event loop ends the empty ones whose time has passed, and the join and leave paths ask
 * keepsWhenEmpty when a conference runs empty.
 */
#include <algorithm>

#include <sofia-sip/nua_tag.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_tag.h>

#include "focus/focus_server.hh"
#include "focus/log_domain.hh"
#include "focus/request_identity.hh"
#include "logging/log.hh"
#include "meeting/icalendar.hh"

namespace parlovox::focus {

namespace {

// A meeting with a negative start has no end and is never over. Otherwise the end second itself
// already counts as over: start 1000 with 30 minutes is over from 2800 on.
bool isOver(const StoredMeeting &meeting, std::time_t now) {
    return meeting.start >= 0 && now >= meeting.start + static_cast<std::time_t>(meeting.minutes) * 60;
}

} // namespace

// Needs mStack, because each conference address carries the SIP port. With no database path set,
// the store lives in memory and there is nothing to restore.
void FocusServer::restoreMeetings() {
    auto db = mSettings.database.empty() ? storage::Database::openInMemory({MeetingStore::schema()})
                                         : storage::Database::open(mSettings.database, {MeetingStore::schema()});
    mMeetingStore = std::make_unique<MeetingStore>(std::move(db));
    const std::time_t now = std::time(nullptr);
    for (auto &meeting : mMeetingStore->loadAll()) {
        if (isOver(meeting, now)) {
            mMeetingStore->remove(meeting.id);
            continue;
        }
        auto &conference = addConference(meeting.id, meeting.subject, meeting.organizer);
        for (const auto &entity : meeting.invitees)
            conference.invite(entity);
        if (meeting.invitees.empty())
            conference.open();
        log(LogLevel::Message, LogDomain, "meeting " + meeting.uid + " restored at " + conference.uri());
        const std::string id = meeting.id;
        mMeetings[id] = std::move(meeting);
    }
}

bool FocusServer::isMeetingRequest(const sip_t *sip) {
    return sip && sip->sip_content_type && sip->sip_content_type->c_type &&
           std::string_view(sip->sip_content_type->c_type) == "text/calendar";
}

// False for a conference that was not scheduled, so that one ends with its last participant.
bool FocusServer::keepsWhenEmpty(const std::string &id) const {
    const auto found = mMeetings.find(id);
    if (found == mMeetings.end())
        return false;
    return !isOver(found->second, std::time(nullptr));
}

bool FocusServer::isOrganizer(const std::string &id, const std::string &entity) const {
    const auto found = mMeetings.find(id);
    return found != mMeetings.end() && found->second.organizer == entity;
}

void FocusServer::endPastMeetings() {
    // The ids are gathered first, since endConference erases from mMeetings and would break the
    // loop over it. People still in a meeting may stay past its end.
    std::vector<std::string> over;
    for (const auto &[id, meeting] : mMeetings) {
        const auto conference = mConferences.find(id);
        if (conference != mConferences.end() && conference->second->empty() && !keepsWhenEmpty(id))
            over.push_back(id);
    }
    for (const auto &id : over)
        endConference(id);
}

void FocusServer::takeMeetingRequest(nua_handle_t *handle, const sip_t *sip) {
    // Destroys the handle along with the refusal, so it fits only while the handle is not yet
    // bound to a conference.
    const auto refuse = [&](int status, const char *phrase) {
        nua_respond(handle, status, phrase, NUTAG_WITH_THIS(mStack->nua()), TAG_END());
        nua_handle_destroy(handle);
    };
    const auto event =
        sip->sip_payload ? meeting::readIcalendar(std::string_view(sip->sip_payload->pl_data, sip->sip_payload->pl_len))
                         : std::nullopt;
    const std::string sender = senderOf(sip);
    if (!event || sender.empty())
        return refuse(400, "Unreadable meeting");
    // Replies, counter-proposals and the like are for the organiser's calendar, not for the server that holds it.
    const bool cancel = event->method == meeting::CalendarEvent::Method::Cancel;
    if (!cancel && event->method != meeting::CalendarEvent::Method::Request)
        return refuse(488, "Only meeting requests and cancellations");
    // mMeetings is keyed by conference id, while a calendar knows the meeting by its uid, hence
    // the search.
    const auto known = std::find_if(mMeetings.begin(), mMeetings.end(),
                                    [&](const auto &entry) { return entry.second.uid == event->uid; });
    // One occurrence of a recurring meeting is about the meeting held here only when it is that occurrence.
    if (event->recurrenceId >= 0 && (known == mMeetings.end() ? cancel : known->second.start != event->recurrenceId))
        return refuse(404, "No such occurrence");
    // A request for a single occurrence of an unknown meeting gets here too, and is then held as a
    // meeting of its own.
    if (known == mMeetings.end()) {
        if (cancel)
            return refuse(404, "No such meeting");
        if (!admitsConferenceOf(handle, sender))
            return;
        const std::string id = randomHex(12);
        auto &created = addConference(id, event->subject, sender);
        StoredMeeting meeting{id, event->uid, sender, event->subject, event->start, event->durationMinutes, {}};
        // Its attendees may join; a meeting that names none is open to whoever has its address.
        for (const auto &attendee : event->attendees) {
            meeting.invitees.push_back(identityOfText(attendee.uri));
            created.invite(meeting.invitees.back());
        }
        if (event->attendees.empty())
            created.open();
        if (bool encrypted = false; asksForChat(sip, encrypted))
            openChat(created, meeting.invitees, encrypted);
        // Nobody is called, nobody is in it yet: the organiser is listed, as admin, once he joins.
        if (!mMeetingStore->save(meeting))
            log(LogLevel::Warning, LogDomain,
                "meeting " + event->uid + " could not be stored: it lasts until a restart");
        mMeetings[id] = std::move(meeting);
        log(LogLevel::Message, LogDomain,
            "meeting " + event->uid + " scheduled at " + created.uri() + " by " + sender + " with " +
                std::to_string(event->attendees.size()) + " invitees");
        // When no session can be made the meeting is withdrawn. endConference takes it out of the
        // store as well, which works only because mMeetings already has it.
        if (!acceptWithoutOffer(created, handle))
            endConference(id);
        return;
    }
    // Copied, because endConference erases the entry that known points to and goes on using the id
    // it was given.
    const std::string id = known->first;
    auto &meeting = known->second;
    if (meeting.organizer != sender)
        return refuse(403, "Not the organizer");
    auto &conference = *mConferences.at(id);
    // The request is answered before anything changes, so a failure here leaves the meeting as it
    // was.
    if (!acceptWithoutOffer(conference, handle))
        return;
    if (cancel) {
        log(LogLevel::Message, LogDomain, "meeting " + event->uid + " cancelled by " + sender);
        endConference(id);
        return;
    }
    // keepsWhenEmpty and endPastMeetings go by these values, so a postponed meeting lives on to
    // its new end.
    meeting.start = event->start;
    meeting.minutes = event->durationMinutes;
    meeting.subject = event->subject;
    // New attendees may join, and talk with the others meanwhile; none is taken away.
    for (const auto &attendee : event->attendees) {
        const std::string entity = identityOfText(attendee.uri);
        if (entity.empty() ||
            std::find(meeting.invitees.begin(), meeting.invitees.end(), entity) != meeting.invitees.end())
            continue;
        meeting.invitees.push_back(entity);
        conference.invite(entity);
        joinChat(conference, entity);
    }
    if (!mMeetingStore->save(meeting))
        log(LogLevel::Warning, LogDomain, "meeting " + event->uid + " update could not be stored");
    log(LogLevel::Message, LogDomain, "meeting " + event->uid + " updated by " + sender);
    if (event->subject != conference.subject()) {
        conference.setSubject(event->subject);
        publish(conference, conference.subjectChange());
    }
}

} // namespace parlovox::focus
