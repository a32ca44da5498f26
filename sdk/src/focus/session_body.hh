#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace parlovox::focus {

// The bodies an INVITE to a conference factory carries: the session description and the list of people to
// call (RFC 5366: a resource list, RFC 4826), together in a multipart/mixed body.
constexpr std::string_view ResourceListType = "application/resource-lists+xml";

struct BodyPart {
    std::string contentType;
    std::string body;
};

std::string writeResourceList(const std::vector<std::string> &uris);
// The entries' URIs in order; nothing for text that is not a resource list.
std::optional<std::vector<std::string>> readResourceList(std::string_view text);

// The body and the boundary to name in the Content-Type ("multipart/mixed;boundary=...").
std::string joinMultipart(const std::vector<BodyPart> &parts, const std::string &boundary);
// Nothing when the body does not hold the boundary's delimiters or a part has no empty line after its headers.
std::optional<std::vector<BodyPart>> splitMultipart(std::string_view body, std::string_view boundary);

} // namespace parlovox::focus
