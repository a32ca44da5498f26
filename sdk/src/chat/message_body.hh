#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "chat/chat_store.hh"
#include "chat/multipart.hh"

namespace parlovox::chat {

// The body a message's contents travel in: text/plain for a text, the file-transfer description for a file that
// is on the server, multipart/mixed for several (sdk/docs/chat.md).
MimePart writeMessageBody(const std::vector<ContentRow> &contents);
// Whether a received body of that type (without parameters, lower case) can be a message.
bool isMessageBodyType(std::string_view type);
// The contents of a received body; contentType with its parameters. Nothing when a part is ill-formed or of
// another type.
std::optional<std::vector<ContentRow>> readMessageBody(std::string_view contentType, std::string_view body);

} // namespace parlovox::chat
