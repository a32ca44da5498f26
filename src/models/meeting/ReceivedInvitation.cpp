/*
 * Decides whether an invitation received in a message counts as taken, and gives the text to show
 * when it does not. ignoredTextOf chains the steps: it finds the first calendar part of the
 * message, has the engine's factory parse it, judges the result with outcomeOf and words it with
 * ignoredText.
 */
#include "ReceivedInvitation.hpp"

#include "models/core/CoreModel.hpp"

#include <QCoreApplication>

#include <list>

#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/content.hh>
#include <parlovox/core.hh>
#include <parlovox/factory.hh>

namespace {
// Searches depth first and in order, so a calendar part nested in a multipart is found before one
// that follows it at the top level. Null when there is none.
std::shared_ptr<parlovox::Content> firstInvitation(const std::list<std::shared_ptr<parlovox::Content>> &contents) {
    for (const auto &content : contents) {
        if (!content)
            continue;
        if (content->isIcalendar())
            return content;
        if (content->isMultipart())
            if (auto inner = firstInvitation(content->getParts()))
                return inner;
    }
    return nullptr;
}
} // namespace

namespace ReceivedInvitation {

Outcome outcomeOf(const std::shared_ptr<parlovox::ConferenceInfo> &info,
                  const std::shared_ptr<parlovox::ChatMessage> &message) {
    if (!message || message->isOutgoing())
        return Outcome::Taken;
    // Tested before the lookup below, which dereferences info.
    if (!info)
        return Outcome::Unreadable;
    const auto coreModel = CoreModel::getInstance();
    const auto core = coreModel ? coreModel->getCore() : nullptr;
    // A meeting already stored under the same address decides who the organiser is. If the stored
    // one names A and a later message from B names B, the comparison is A with B and the outcome
    // is NotFromOrganizer.
    const auto stored = core && info->getUri() ? core->findConferenceInformationFromUri(info->getUri()) : nullptr;
    const auto organizer = stored ? stored->getOrganizer() : info->getOrganizer();
    const auto sender = message->getFromAddress();
    // A missing sender or organiser also ends as NotFromOrganizer.
    return sender && organizer && organizer->weakEqual(sender) ? Outcome::Taken : Outcome::NotFromOrganizer;
}

QString ignoredText(Outcome outcome) {
    // The card's own words, so that the list and the notification say what the card says.
    switch (outcome) {
    case Outcome::Taken:
        return {};
    case Outcome::NotFromOrganizer:
        return QCoreApplication::translate("ChatMessageInvitationBubble", "ics_bubble_ignored_not_organizer");
    case Outcome::Unreadable:
        return QCoreApplication::translate("ChatMessageInvitationBubble", "ics_bubble_ignored_unreadable");
    }
    return {};
}

QString ignoredTextOf(const std::shared_ptr<parlovox::ChatMessage> &message) {
    if (!message || message->isOutgoing())
        return {};
    const auto invitation = firstInvitation(message->getContents());
    if (!invitation)
        return {};
    // A null info from the factory is passed on as it is: outcomeOf turns it into Unreadable.
    return ignoredText(
        outcomeOf(parlovox::Factory::get()->createConferenceInfoFromIcalendarContent(invitation), message));
}

} // namespace ReceivedInvitation
