#pragma once

#include <string_view>
#include <utility>

#include <parlovox/enums.hh>

namespace parlovox::address {

// The Reason a final SIP status stands for. Status 0 means that no final answer came (transaction time-out),
// a negative status that the transport failed. A 480 or 486 whose phrase or Reason header text says
// "Do Not Disturb" is DoNotDisturb. A transfer is the caller's to report (Transferred).
Reason reasonFromSipStatus(int status, std::string_view phrase = {}, std::string_view reasonHeader = {});

// The SIP answer that refuses a call for reason.
std::pair<int, const char *> refusalFor(Reason reason);

} // namespace parlovox::address
