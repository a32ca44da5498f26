/*
 * Maps the content rows of a message to one MIME body and back. Writing gives a single content its
 * own type and wraps several in a multipart; reading makes the same distinction and turns each
 * part into a row. Reading is all or nothing: one part that is not understood rejects the whole
 * body, so no partial message comes out.
 */
#include "chat/message_body.hh"

#include <string>

#include "chat/file_transfer_info.hh"
#include "chat/utf8_text.hh"
#include "sip/digest.hh"

namespace parlovox::chat {

namespace {

constexpr std::string_view TextPlain = "text/plain";
// Meeting invitations: the calendar travels as the message's text.
constexpr std::string_view TextCalendar = "text/calendar";
constexpr std::string_view Multipart = "multipart/mixed";

// Reduces a Content-Type to what can be compared: "Text/Plain ; charset=UTF-8" gives "text/plain".
// Without a semicolon find returns npos and substr takes the whole value.
std::string typeOf(std::string_view contentType) {
    std::string type(contentType.substr(0, contentType.find(';')));
    while (!type.empty() && (type.back() == ' ' || type.back() == '\t'))
        type.pop_back();
    for (auto &c : type)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return type;
}

MimePart mimePartOf(const ContentRow &content) {
    // The row's own subtype is written, so an invitation read as text/calendar goes out as
    // text/calendar again.
    if (!content.file)
        return {content.type + "/" + content.subtype + ";charset=UTF-8", content.body};
    FileTransferInfo info;
    info.name = content.name;
    info.size = content.fileSize;
    info.type = content.type;
    info.subtype = content.subtype;
    info.url = content.url;
    info.until = content.expiry;
    info.voice = content.voice;
    info.duration = content.duration;
    // In a file row, body holds the transfer's secret and not a text; contentOf puts it back into
    // the same field.
    info.secret = content.body;
    return {std::string(FileTransferType), writeFileTransferInfo(info)};
}

std::optional<ContentRow> contentOf(std::string_view contentType, std::string_view body) {
    const std::string type = typeOf(contentType);
    if (type == TextPlain)
        return ContentRow::text(cleanUtf8(body));
    if (type == TextCalendar) {
        auto row = ContentRow::text(cleanUtf8(body));
        row.subtype = "calendar";
        return row;
    }
    // A multipart inside a multipart is refused here as well, so reading never goes deeper than
    // one level.
    if (type != FileTransferType)
        return std::nullopt;
    const auto info = readFileTransferInfo(body);
    if (!info)
        return std::nullopt;
    ContentRow row;
    row.type = info->type;
    row.subtype = info->subtype;
    row.file = true;
    row.name = info->name;
    row.fileSize = info->size;
    row.voice = info->voice;
    row.duration = info->duration;
    row.url = info->url;
    row.expiry = info->until;
    row.body = info->secret;
    return row;
}

} // namespace

MimePart writeMessageBody(const std::vector<ContentRow> &contents) {
    // A message without parts is an empty text, as it always was.
    if (contents.empty())
        return mimePartOf(ContentRow::text({}));
    if (contents.size() == 1)
        return mimePartOf(contents.front());
    std::vector<MimePart> parts;
    for (const auto &content : contents)
        parts.push_back(mimePartOf(content));
    // A fresh cnonce makes it unlikely that the boundary occurs inside a part, which would end
    // that part early when read.
    const std::string boundary = "parlovox-" + sip::makeCnonce();
    return {std::string(Multipart) + ";boundary=" + boundary, writeMultipart(parts, boundary)};
}

bool isMessageBodyType(std::string_view type) {
    return type == TextPlain || type == TextCalendar || type == FileTransferType || type == Multipart;
}

std::optional<std::vector<ContentRow>> readMessageBody(std::string_view contentType, std::string_view body) {
    std::vector<ContentRow> contents;
    if (typeOf(contentType) != Multipart) {
        auto content = contentOf(contentType, body);
        if (!content)
            return std::nullopt;
        contents.push_back(std::move(*content));
        return contents;
    }
    // The full header value is needed here, since typeOf has dropped the parameters. Without a
    // boundary parameter the result is empty, and readMultipart refuses that.
    const auto parts = readMultipart(body, contentTypeParameter(contentType, "boundary"));
    // A body that consists of the closing delimiter alone parses to an empty list, which is no
    // message either.
    if (!parts || parts->empty())
        return std::nullopt;
    for (const auto &part : *parts) {
        auto content = contentOf(part.contentType, part.body);
        if (!content)
            return std::nullopt;
        contents.push_back(std::move(*content));
    }
    return contents;
}

} // namespace parlovox::chat
