/*
 * Writes typing indications as XML and reads them back, with no state between calls. Reading
 * parses through text::readPeerXml, walks the root's children in whatever order they come,
 * collects state and refresh time separately and joins them at the end. A refresh time read this
 * way lies between 0 and 300 seconds.
 */
#include "chat/is_composing.hh"

#include <algorithm>
#include <charconv>
#include <memory>

#include <libxml/tree.h>

#include "text/peer_xml.hh"

namespace parlovox::chat {

namespace {

constexpr const char *ComposingNs = "urn:ietf:params:xml:ns:im-iscomposing";
// Longer refresh promises are cut: a peer that goes silent must not be shown typing for hours.
constexpr int LongestRefresh = 300;

bool isComposingNode(const xmlNode *node, const char *name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           xmlStrEqual(node->ns->href, BAD_CAST ComposingNs) && xmlStrEqual(node->name, BAD_CAST name);
}

std::string composingText(const xmlNode *node) {
    // The content is a copy owned by the caller, hence the xmlFree after the string is made.
    xmlChar *content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char *>(content) : "";
    xmlFree(content);
    return text;
}

} // namespace

std::string writeIsComposing(const IsComposing &indication) {
    std::string xml = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<isComposing xmlns=\"") + ComposingNs +
                      "\">\r\n<state>" + (indication.active ? "active" : "idle") +
                      "</state>\r\n<contenttype>text/plain</contenttype>\r\n";
    // An idle state or a refresh of 0 is written without the element, and a document without it
    // reads back as 0.
    if (indication.active && indication.refresh > 0)
        xml += "<refresh>" + std::to_string(indication.refresh) + "</refresh>\r\n";
    return xml + "</isComposing>\r\n";
}

std::optional<IsComposing> readIsComposing(std::string_view xml) {
    const auto doc = text::readPeerXml(xml);
    const xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!isComposingNode(root, "isComposing"))
        return std::nullopt;
    // Stays empty until a known state is seen, so a document with no state, or with another word
    // in it, yields nothing. With several states the last known one counts.
    std::optional<IsComposing> indication;
    int refresh = 0;
    for (const xmlNode *child = root->children; child; child = child->next) {
        if (isComposingNode(child, "state")) {
            const std::string state = composingText(child);
            if (state == "active")
                indication = IsComposing{true, 0};
            else if (state == "idle")
                indication = IsComposing{false, 0};
        } else if (isComposingNode(child, "refresh")) {
            const std::string text = composingText(child);
            int value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text must be a positive number that fits an int: "90" gives 90 and "4000"
            // is cut to 300, while "90s", " 90" and "0" leave refresh as it was.
            if (error == std::errc() && end == text.data() + text.size() && value > 0)
                refresh = std::min(value, LongestRefresh);
        }
    }
    // Set only after the loop, because each state element assigns a new IsComposing with refresh 0
    // and would wipe out a refresh that came before it.
    if (indication)
        indication->refresh = refresh;
    return indication;
}

} // namespace parlovox::chat
