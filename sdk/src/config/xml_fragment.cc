#include "config/xml_fragment.hh"

#include <cstring>
#include <memory>
#include <string_view>

#include <strings.h>

#include <libxml/tree.h>

#include "config/file_io.hh"
#include "text/peer_xml.hh"

namespace parlovox::config {

namespace {

// Provisioning fragments are small; anything larger is not one.
constexpr std::size_t MaxFragmentSize = 16 * 1024 * 1024;

std::string_view nameOf(const xmlNode *node) {
    return reinterpret_cast<const char *>(node->name);
}

bool isElement(const xmlNode *node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && nameOf(node) == name;
}

std::optional<std::string> attribute(xmlNode *node, const char *name) {
    xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
    if (!value)
        return std::nullopt;
    std::string result(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return result;
}

// Only literal text: entity references are never expanded here.
std::string textOf(const xmlNode *node) {
    std::string text;
    for (const xmlNode *child = node->children; child; child = child->next) {
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content)
            text += reinterpret_cast<const char *>(child->content);
    }
    return text;
}

bool isTrue(const std::optional<std::string> &value) {
    return value && (::strcasecmp(value->c_str(), "true") == 0 || *value == "1");
}

} // namespace

std::optional<std::vector<XmlEntry>> readXmlFragment(const std::string &path) {
    std::string content, error;
    if (readWholeFile(path, content, error) != ReadStatus::Ok || content.size() > MaxFragmentSize)
        return std::nullopt;
    // Parsed from memory so that a path never turns into a URL fetch.
    return readXmlFragmentText(content);
}

std::optional<std::vector<XmlEntry>> readXmlFragmentText(std::string_view content) {
    const auto document = text::readPeerXml(content, MaxFragmentSize);
    if (!document)
        return std::nullopt;
    xmlNode *root = xmlDocGetRootElement(document.get());
    if (!root || !isElement(root, "config"))
        return std::nullopt;

    std::vector<XmlEntry> entries;
    for (xmlNode *section = root->children; section; section = section->next) {
        if (!isElement(section, "section"))
            continue;
        const auto sectionName = attribute(section, "name");
        if (!sectionName)
            continue;
        for (xmlNode *entry = section->children; entry; entry = entry->next) {
            if (!isElement(entry, "entry"))
                continue;
            auto key = attribute(entry, "name");
            if (!key)
                continue;
            entries.push_back(
                XmlEntry{*sectionName, std::move(*key), textOf(entry), isTrue(attribute(entry, "overwrite"))});
        }
    }
    return entries;
}

} // namespace parlovox::config
