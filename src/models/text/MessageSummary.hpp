#pragma once

#include <QString>

#include <list>
#include <memory>

namespace parlovox {
class ChatMessage;
class Content;
} // namespace parlovox

// The one line that stands for a message in lists and notifications. SDK thread.
namespace MessageSummary {
// The first text, voice recording or meeting invitation of the contents; else the names of their files.
QString fromContents(const std::list<std::shared_ptr<parlovox::Content>> &contents);
// The same for a message's contents, where an invitation the engine ignored says so rather than what it claims.
QString fromMessage(const std::shared_ptr<parlovox::ChatMessage> &message);
} // namespace MessageSummary
