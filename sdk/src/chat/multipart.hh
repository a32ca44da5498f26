#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlovox::chat {

// One part of a multipart/mixed body (RFC 2046): its Content-Type as written, and its bytes.
struct MimePart {
    std::string contentType;
    std::string body;
};

// The value of a Content-Type parameter (such as "boundary"), unquoted; empty when absent.
std::string contentTypeParameter(std::string_view contentType, std::string_view name);
std::string writeMultipart(const std::vector<MimePart> &parts, const std::string &boundary);
// Nothing when the body has no closing delimiter, a part no Content-Type, or more than limit parts.
std::optional<std::vector<MimePart>> readMultipart(std::string_view body, std::string_view boundary,
                                                   std::size_t limit = 16);

} // namespace parlovox::chat
