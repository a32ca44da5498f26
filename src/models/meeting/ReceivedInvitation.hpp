#pragma once

#include <QString>

#include <memory>

namespace parlovox {
class ChatMessage;
class ConferenceInfo;
class Content;
} // namespace parlovox

// What the engine did with a meeting invitation that came in a message: the card, the conversation list and the
// notification all say the same. SDK thread.
namespace ReceivedInvitation {

enum class Outcome { Taken, NotFromOrganizer, Unreadable };

// info is the meeting read from the invitation, null when it could not be read. The engine hears about a meeting
// only from its organiser, whom a later message cannot change, and drops an invitation beyond what it reads; an
// invitation of ours, or one outside any message, is always taken.
Outcome outcomeOf(const std::shared_ptr<parlovox::ConferenceInfo> &info,
                  const std::shared_ptr<parlovox::ChatMessage> &message);

// The line that stands for an ignored invitation; empty for a taken one.
QString ignoredText(Outcome outcome);

// The ignored line of the message's first invitation; empty when it has none or the engine took it.
QString ignoredTextOf(const std::shared_ptr<parlovox::ChatMessage> &message);

} // namespace ReceivedInvitation
