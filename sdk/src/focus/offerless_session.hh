#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <sofia-sip/nua.h>

#include "call/sdp.hh"

namespace parlovox::sip {
class Stack;
}

namespace parlovox::focus {

// Sessions that only ask a factory for a conference: the INVITE carries no offer, so the 200 carries the focus's
// (RFC 3261 13.2.1) and the ACK the answer. The stream is inactive: the media go in the calls the focus places.

// A session description of the focus at address with one audio stream on port, for the caller to fill in.
call::SdpSession focusSession(const std::string &address, int port);
// The focus's offer: its codecs, one inactive audio stream on port.
std::string inactiveOffer(const std::string &address, int port);
// The asker's answer to such an offer: every offered stream refused (port 0, RFC 3264 6), the session kept.
// Nothing when the text is no session description.
std::optional<std::string> refusingAnswer(std::string_view offer, const std::string &address);
// Whether an ACK's body answers the offer: a readable description with as many m= lines as the offer.
bool answersOffer(std::string_view offer, std::string_view answer);
// The ACK of the asker's 200 (on a handle made with NUTAG_AUTOACK(0)): with the refusing answer when the 200 made an
// offer, plain otherwise.
void acknowledgeWithoutMedia(nua_handle_t *handle, const sip_t *answer, const sip::Stack &stack);

} // namespace parlovox::focus
