#pragma once

#include <testpeers/transport.hh>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace testpeers {

// Sends one raw SIP request over UDP or plain TCP from 127.0.0.1 and returns the first final (>= 200) response,
// or nothing when none came within timeout. The request is sent as given (CRLF line ends, Content-Length),
// except that "{local_port}" is replaced by the port of the sending socket.
std::optional<std::string> sipRequest(Transport transport, const std::string &host, std::uint16_t port,
                                      const std::string &request, std::chrono::milliseconds timeout);

// The status code of a response's first line, 0 when it is not a response.
int sipStatus(const std::string &response);

// The value of the first header field with that name (case-insensitive, folded lines not handled), or empty.
std::string sipHeader(const std::string &message, const std::string &name);

} // namespace testpeers
