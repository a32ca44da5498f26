#pragma once

#include <string_view>

#include <parlovox/enums.hh>

namespace parlovox::sip {

// The Reason of a final REGISTER answer. Answers the stack made up itself (fromNetwork false) mean that no
// server answered: a time-out is NoResponse, anything else a transport failure.
Reason registrationReason(int status, std::string_view phrase, bool fromNetwork);

// Failures worth trying again on their own later: the server or the path was unavailable for a while.
bool isTransientFailure(int status, bool fromNetwork);

} // namespace parlovox::sip
