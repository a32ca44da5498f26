#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parlovox::chat {

// A message/cpim body (RFC 3862) with the headers this engine reads and writes: the IMDN ones (RFC 5438) and our
// own for replies and forwards, documented in sdk/docs/chat.md.
struct CpimMessage {
    std::string from;
    std::string to;
    std::string dateTime;
    // imdn.Message-ID; empty when the sender gave none.
    std::string messageId;
    // imdn.Disposition-Notification asks for these.
    bool wantsDelivery = false;
    bool wantsDisplay = false;
    // pvx.Reply-To: the Message-ID answered; pvx.Forwarded: "yes".
    std::string replyTo;
    bool forwarded = false;
    // pvx.Reaction-To: the Message-ID a reaction is about.
    std::string reactionTo;
    // pvx.Ephemeral-Lifetime: seconds an ephemeral message lives once displayed; 0 for any other message.
    long ephemeralLifetime = 0;
    // The inner MIME part: type without parameters, lower case, and its bytes.
    std::string contentType;
    std::string content;
    // The inner Content-Type as written, parameters included (a multipart boundary).
    std::string contentTypeHeader;
};

// The longest ephemeral lifetime taken from a peer: a year, in seconds.
constexpr long LongestLifetime = 366L * 24 * 3600;
// Seconds from a peer's decimal text; 0 for anything else than a non-negative number, longer ones cut.
long lifetimeOf(std::string_view text);

// The message as a body, CRLF line ends, Content-Length counted in bytes.
std::string writeCpim(const CpimMessage &message);
// Nothing when the body is no well-formed CPIM message: missing blank lines, no inner Content-Type, or a
// Content-Length that is not a number or promises more bytes than there are. Bytes past a shorter Content-Length
// are dropped.
std::optional<CpimMessage> readCpim(std::string_view body);

} // namespace parlovox::chat
