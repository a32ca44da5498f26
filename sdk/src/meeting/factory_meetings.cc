/*
 * Makes the conference and participant info objects the factory hands out. An iCalendar content is
 * first parsed to an event, which then goes to ConferenceInfoImpl::fromEvent.
 */
#include <parlovox/content.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant_info.hh>

#include "meeting/conference_info_impl.hh"

namespace parlovox {

std::shared_ptr<ConferenceInfo> Factory::createConferenceInfo() {
    return std::make_shared<meeting::ConferenceInfoImpl>();
}

std::shared_ptr<ConferenceInfo> Factory::createConferenceInfoFromIcalendarContent(std::shared_ptr<Content> content) {
    if (!content || !content->isIcalendar())
        return nullptr;
    const auto event = meeting::readIcalendar(content->getUtf8Text());
    // Of the methods, just Request and Cancel give a conference. A calendar without a METHOD reads
    // as Request and passes; a reply gives null.
    const bool meeting = event && (event->method == meeting::CalendarEvent::Method::Request ||
                                   event->method == meeting::CalendarEvent::Method::Cancel);
    return meeting ? meeting::ConferenceInfoImpl::fromEvent(*event) : nullptr;
}

std::shared_ptr<ParticipantInfo> Factory::createParticipantInfo(std::shared_ptr<Address> address) {
    return address ? std::make_shared<ParticipantInfo>(std::move(address)) : nullptr;
}

} // namespace parlovox
