/*
 * Turns a CpimMessage into message/cpim text and parses such text back. A body is two header
 * blocks, each ended by a blank line, followed by the content bytes. Writing appends them in that
 * order. Reading walks the body with one shared position: the outer block gives addresses,
 * notification wishes and the engine's own headers, the inner one the content's type and length.
 * Prefixed outer headers are recognised by the URN their prefix is declared for, so namespaces are
 * gathered before any other header is interpreted.
 */
#include "chat/cpim.hh"

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

#include "text/ascii.hh"

namespace parlovox::chat {

namespace {

// Written into the NS headers and compared exactly, case included, when reading; the prefix bound
// to a URN is the sender's choice.
constexpr std::string_view ImdnHeaderNs = "urn:ietf:params:imdn";
constexpr std::string_view OwnHeaderNs = "urn:parlovox:params:chat";

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

struct Header {
    std::string name;
    std::string value;
};

// One header block up to its blank line; pos moves past it. Nothing when no blank line ends it.
std::optional<std::vector<Header>> headerBlock(std::string_view body, std::size_t &pos) {
    std::vector<Header> headers;
    while (true) {
        const std::size_t end = body.find('\n', pos);
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string_view line = body.substr(pos, end - pos);
        pos = end + 1;
        // Both CRLF and bare LF line ends are accepted, so a line holding just a CR also counts as
        // the blank line.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            return headers;
        // The first colon splits the line, so "From: <sip:a@b>" gives the name "From" and the
        // value "<sip:a@b>". A line without a colon, or with nothing before it, is skipped and
        // does not fail the block.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            continue;
        headers.push_back({std::string(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1)))});
    }
}

// "<urn>" of an NS header value "prefix <urn>".
void declareNamespace(std::string_view value, std::map<std::string, std::string> &prefixes) {
    const std::size_t open = value.find('<');
    const std::size_t close = value.find('>', open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return;
    // "imdn <urn:x>" stores "urn:x" under "imdn". The prefix is lowered because header names are
    // lowered before the lookup; a prefix declared twice keeps its last URN.
    prefixes[text::asciiLower(trimmed(value.substr(0, open)))] = std::string(value.substr(open + 1, close - open - 1));
}

} // namespace

long lifetimeOf(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so the end has to be checked too: "60"
    // gives 60, "60s" gives 0, and 40000000 is cut to 31622400.
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return 0;
    return std::min(value, LongestLifetime);
}

std::string writeCpim(const CpimMessage &message) {
    std::string out;
    out += "From: <" + message.from + ">\r\n";
    out += "To: <" + message.to + ">\r\n";
    if (!message.dateTime.empty())
        out += "DateTime: " + message.dateTime + "\r\n";
    out += "NS: imdn <" + std::string(ImdnHeaderNs) + ">\r\n";
    // True when at least one pvx header follows. A new pvx header must be added to this condition
    // too, or it could go out with its prefix undeclared and readCpim would not find its
    // namespace.
    const bool own =
        !message.replyTo.empty() || message.forwarded || !message.reactionTo.empty() || message.ephemeralLifetime > 0;
    if (own)
        out += "NS: pvx <" + std::string(OwnHeaderNs) + ">\r\n";
    out += "imdn.Message-ID: " + message.messageId + "\r\n";
    if (message.wantsDelivery || message.wantsDisplay) {
        std::string wanted;
        if (message.wantsDelivery)
            wanted = "positive-delivery, negative-delivery";
        // With both wishes set the value is "positive-delivery, negative-delivery, display"; with
        // display alone there is no leading comma.
        if (message.wantsDisplay)
            wanted += std::string(wanted.empty() ? "" : ", ") + "display";
        out += "imdn.Disposition-Notification: " + wanted + "\r\n";
    }
    if (!message.replyTo.empty())
        out += "pvx.Reply-To: " + message.replyTo + "\r\n";
    if (message.forwarded)
        out += "pvx.Forwarded: yes\r\n";
    if (message.ephemeralLifetime > 0)
        out += "pvx.Ephemeral-Lifetime: " + std::to_string(message.ephemeralLifetime) + "\r\n";
    if (!message.reactionTo.empty())
        out += "pvx.Reaction-To: " + message.reactionTo + "\r\n";
    // Ends the outer block. Without this blank line readCpim would take the Content-Type and
    // Content-Length lines for outer headers.
    out += "\r\n";
    out += "Content-Type: " + message.contentType + "\r\n";
    out += "Content-Length: " + std::to_string(message.content.size()) + "\r\n";
    out += "\r\n";
    out += message.content;
    return out;
}

std::optional<CpimMessage> readCpim(std::string_view body) {
    std::size_t pos = 0;
    const auto outer = headerBlock(body, pos);
    if (!outer)
        return std::nullopt;
    // Continues at the position the outer block left; afterwards pos is at the first content byte.
    const auto inner = headerBlock(body, pos);
    if (!inner)
        return std::nullopt;

    CpimMessage message;
    std::map<std::string, std::string> prefixes;
    // A pass of its own, so an NS header may come after the headers that use its prefix.
    for (const auto &header : *outer)
        if (text::asciiLower(header.name) == "ns")
            declareNamespace(header.value, prefixes);
    for (const auto &header : *outer) {
        const std::string name = text::asciiLower(header.name);
        const std::size_t dot = name.find('.');
        const std::string space = dot == std::string::npos ? std::string() : prefixes[name.substr(0, dot)];
        const std::string local = dot == std::string::npos ? name : name.substr(dot + 1);
        if (space.empty()) {
            // Values are kept as they stand: the angle brackets writeCpim puts around an address
            // are still in from and to after reading.
            if (local == "from")
                message.from = header.value;
            else if (local == "to")
                message.to = header.value;
            else if (local == "datetime")
                message.dateTime = header.value;
        } else if (space == ImdnHeaderNs) {
            if (local == "message-id")
                message.messageId = header.value;
            else if (local == "disposition-notification") {
                const std::string wanted = text::asciiLower(header.value);
                // Looks for the word anywhere in the list, so order and spacing don't matter. A
                // request for negative-delivery alone leaves wantsDelivery false.
                message.wantsDelivery = wanted.find("positive-delivery") != std::string::npos;
                message.wantsDisplay = wanted.find("display") != std::string::npos;
            }
        } else if (space == OwnHeaderNs) {
            if (local == "reply-to")
                message.replyTo = header.value;
            else if (local == "forwarded")
                message.forwarded = text::asciiLower(header.value) == "yes";
            else if (local == "reaction-to")
                message.reactionTo = header.value;
            else if (local == "ephemeral-lifetime")
                message.ephemeralLifetime = lifetimeOf(header.value);
        }
    }

    std::optional<std::size_t> length;
    for (const auto &header : *inner) {
        const std::string name = text::asciiLower(header.name);
        if (name == "content-type") {
            const std::string_view value = header.value;
            // "Multipart/Mixed; boundary=Ab" gives the type "multipart/mixed", while
            // contentTypeHeader keeps the whole value with its case, which matters in a boundary.
            message.contentType = text::asciiLower(trimmed(value.substr(0, value.find(';'))));
            message.contentTypeHeader = std::string(trimmed(value));
        } else if (name == "content-length") {
            std::size_t value = 0;
            const auto *first = header.value.data();
            const auto *last = first + header.value.size();
            const auto [end, error] = std::from_chars(first, last, value);
            // A sign, trailing characters or a number too large for size_t rejects the whole
            // message.
            if (error != std::errc() || end != last)
                return std::nullopt;
            length = value;
        }
    }
    if (message.contentType.empty())
        return std::nullopt;
    std::string_view content = body.substr(pos);
    if (length) {
        // Checked before the cut because substr would quietly shorten a length that is too large,
        // and a truncated message would pass as complete. Without a Content-Length the content
        // runs to the end of the body.
        if (*length > content.size())
            return std::nullopt;
        content = content.substr(0, *length);
    }
    message.content = std::string(content);
    return message;
}

} // namespace parlovox::chat
