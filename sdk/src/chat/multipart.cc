/*
 * Writes and splits multipart bodies by plain string search, without decoding the parts. Reading
 * moves a position from delimiter to delimiter, and each part needs the delimiter after it, so
 * truncated input yields nothing and not a shorter list. Scanning works on views into the body;
 * content types and part bodies are copied into the result.
 */
#include "chat/multipart.hh"

#include "text/ascii.hh"

namespace parlovox::chat {

namespace {

std::string_view trimmedParameter(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string contentTypeParameter(std::string_view contentType, std::string_view name) {
    std::size_t start = contentType.find(';');
    while (start != std::string_view::npos) {
        const std::size_t end = contentType.find(';', start + 1);
        // For the last parameter end is npos, and the count stays so large that substr cuts it to
        // the rest of the text. From multipart/mixed; boundary="abc" this takes boundary="abc",
        // and the value returned is abc.
        const std::string_view parameter = trimmedParameter(contentType.substr(start + 1, end - start - 1));
        const std::size_t equals = parameter.find('=');
        if (equals != std::string_view::npos &&
            text::asciiLower(trimmedParameter(parameter.substr(0, equals))) == text::asciiLower(name)) {
            std::string_view value = trimmedParameter(parameter.substr(equals + 1));
            // The size test keeps a lone quote from counting as both the opening and the closing
            // one.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return std::string(value);
        }
        start = end;
    }
    return {};
}

std::string writeMultipart(const std::vector<MimePart> &parts, const std::string &boundary) {
    std::string out;
    // The line break after each body belongs to the delimiter that follows, and readMultipart does
    // not count it as part of the body.
    for (const auto &part : parts)
        out += "--" + boundary + "\r\nContent-Type: " + part.contentType + "\r\n\r\n" + part.body + "\r\n";
    out += "--" + boundary + "--\r\n";
    return out;
}

std::optional<std::vector<MimePart>> readMultipart(std::string_view body, std::string_view boundary,
                                                   std::size_t limit) {
    // RFC 2046 allows a boundary of at most 70 characters. An empty one would leave "--" as the
    // delimiter, which ordinary text can contain.
    if (boundary.empty() || boundary.size() > 70)
        return std::nullopt;
    const std::string delimiter = "--" + std::string(boundary);
    // The first delimiter opens the body or a line; the preamble before it may hold anything, the boundary too.
    std::size_t pos = 0;
    if (!body.starts_with(delimiter)) {
        pos = body.find("\r\n" + delimiter);
        if (pos == std::string_view::npos)
            return std::nullopt;
        // Skips the line break so that pos stands on the dashes, where each round of the loop
        // expects it.
        pos += 2;
    }
    std::vector<MimePart> parts;
    while (true) {
        pos += delimiter.size();
        // Two dashes right after the delimiter close the body; what follows them is ignored.
        if (body.substr(pos, 2) == "--")
            return parts;
        const std::size_t lineEnd = body.find("\r\n", pos);
        // The limit is tested after the closing delimiter, so exactly limit parts still pass: with
        // 16, the opening of a 17th is refused.
        if (lineEnd == std::string_view::npos || parts.size() == limit)
            return std::nullopt;
        const std::size_t next = body.find("\r\n" + delimiter, lineEnd);
        if (next == std::string_view::npos)
            return std::nullopt;
        const std::string_view part = body.substr(lineEnd + 2, next - lineEnd - 2);
        const std::size_t headersEnd = part.find("\r\n\r\n");
        // A part that starts with the blank line has no headers. It passes here but is refused
        // below for want of a Content-Type.
        const bool noHeaders = part.substr(0, 2) == "\r\n";
        if (headersEnd == std::string_view::npos && !noHeaders)
            return std::nullopt;
        MimePart made;
        const std::string_view headers = noHeaders ? std::string_view() : part.substr(0, headersEnd);
        made.body = std::string(part.substr(noHeaders ? 2 : headersEnd + 4));
        for (std::size_t line = 0; line < headers.size();) {
            // The last header has no line break of its own, since headers ends before the blank
            // line; min turns npos into the end of the text, and the step past it ends the loop.
            const std::size_t end = std::min(headers.find("\r\n", line), headers.size());
            const std::string_view header = headers.substr(line, end - line);
            const std::size_t colon = header.find(':');
            if (colon != std::string_view::npos &&
                text::asciiLower(trimmedParameter(header.substr(0, colon))) == "content-type")
                made.contentType = std::string(trimmedParameter(header.substr(colon + 1)));
            line = end + 2;
        }
        if (made.contentType.empty())
            return std::nullopt;
        parts.push_back(std::move(made));
        pos = next + 2;
    }
}

} // namespace parlovox::chat
