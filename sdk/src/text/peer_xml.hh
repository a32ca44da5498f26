#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include <libxml/tree.h>

namespace parlovox::text {

struct XmlDocFree {
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocFree>;

// Documents from peers and servers are rarely larger; callers that expect more say so.
constexpr std::size_t LongestPeerXml = 1024 * 1024;

// A document someone else wrote, parsed as it stands: nothing is fetched, no entity is substituted, and a
// document that declares entities (internal or external, general or parameter) is refused as soon as the
// declaration is met, so that no text ever grows beyond what was received. Null when refused, ill-formed or
// larger than largest bytes.
XmlDocument readPeerXml(std::string_view xml, std::size_t largest = LongestPeerXml);

} // namespace parlovox::text
