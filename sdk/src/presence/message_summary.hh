#pragma once

#include <memory>
#include <string>

#include <parlovox/mwi.hh>

namespace parlovox::presence {

// An "application/simple-message-summary" body (RFC 3842) into an indication; null when the body is malformed
// (no Messages-Waiting line, or a count line that does not read). why says what was wrong.
std::shared_ptr<const MessageWaitingIndication> parseMessageSummary(const std::string &body, std::string &why);

} // namespace parlovox::presence
