#pragma once

#include <string>
#include <string_view>

namespace parlovox::sip {

// The line with the values of Authorization and Proxy-Authorization headers, and of digest response and
// password parameters, replaced by "<hidden>".
std::string redactSecrets(std::string_view line);

// Sends sofia-sip's own log lines to the engine's log (domain "sofia"), redacted.
void routeSofiaLogs();

} // namespace parlovox::sip
