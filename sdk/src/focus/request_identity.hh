#pragma once

#include <cstddef>
#include <string>

#include <sofia-sip/sip.h>
#include <sofia-sip/url.h>

namespace parlovox::focus {

// A random lowercase hexadecimal name: ids of conferences, rooms and legs.
std::string randomHex(std::size_t length);
// "sip:user@host[:port]" of a URI, without parameters: who a member is, however its requests dress the address.
std::string identityOf(const url_t *url);
// The same of a URI in text, bare or in "<uri>" or "Name <uri>"; "" when it is none.
std::string identityOfText(const std::string &uri);
// The identity of the From of a request: who asks.
std::string senderOf(const sip_t *sip);
// The display name a header gives, its quotes and escapes taken off; "" for none.
std::string displayNameOf(const char *display);
// The URI as written, parameters included; "" for none.
std::string fullUri(const url_t *url);
// The body of a request and its content type; "" for none.
std::string payloadOf(const sip_t *sip);
std::string contentTypeOf(const sip_t *sip);

} // namespace parlovox::focus
