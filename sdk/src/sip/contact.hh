#pragma once

#include <string>

#include <parlovox/enums.hh>
#include <sofia-sip/sip.h>

namespace parlovox::sip {

class Stack;

// The transport of a next hop given as a URI: sips or transport=tls is TLS, transport=tcp is TCP.
TransportType hopTransport(const std::string &uri);
// The transport a request came over, from its topmost Via.
TransportType arrivalTransport(const sip_t *sip);

// An address as the host of a URI: IPv6 in brackets.
std::string uriHost(const std::string &address);

// Our Contact URI (without angle brackets) for user at host over transport: the port the stack listens on for
// it, and the transport named when it is not UDP. With plain SIP off, TLS is what the peer can reach.
std::string contactUri(const Stack &stack, const std::string &user, const std::string &host, TransportType transport);

// A Route header value for a next hop, loose-routing (";lr") so that the request URI stays the target's.
std::string routeHeader(const std::string &uri);

} // namespace parlovox::sip
