/*
 * Writes and reads the two body formats used here: resource-lists XML, which names a set of URIs,
 * and multipart bodies, which carry several typed parts in one message. Each format has a writer
 * and a reader, and the readers report malformed input as nullopt, never as a partial result. The
 * XML goes through libxml2, whose documents and strings are freed by hand, while the multipart
 * code works on views into the caller's text and copies out what it keeps.
 */
#include "focus/session_body.hh"

#include <algorithm>
#include <cctype>

#include <libxml/tree.h>

#include "text/peer_xml.hh"

namespace parlovox::focus {

namespace {

constexpr const char *ListNs = "urn:ietf:params:xml:ns:resource-lists";

const xmlChar *xmlText(const char *text) {
    return reinterpret_cast<const xmlChar *>(text);
}

// Gathers URIs in document order, going down into nested lists: entry a, a list holding b, then
// entry c give a, b, c. Elements are matched by namespace and not by prefix, and one from another
// namespace is skipped with all it contains. Duplicates are kept.
void collectEntries(xmlNodePtr node, std::vector<std::string> &uris) {
    for (xmlNodePtr child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !child->ns || xmlStrcmp(child->ns->href, xmlText(ListNs)) != 0)
            continue;
        if (xmlStrcmp(child->name, xmlText("entry")) == 0) {
            // xmlGetProp returns a copy that must be freed, or null when the attribute is absent.
            xmlChar *uri = xmlGetProp(child, xmlText("uri"));
            if (uri && *uri)
                uris.emplace_back(reinterpret_cast<const char *>(uri));
            xmlFree(uri);
        } else if (xmlStrcmp(child->name, xmlText("list")) == 0) {
            collectEntries(child, uris);
        }
    }
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The unsigned char matters: std::tolower is undefined for the negative values a plain char
    // can have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string writeResourceList(const std::vector<std::string> &uris) {
    xmlDocPtr doc = xmlNewDoc(xmlText("1.0"));
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, xmlText("resource-lists"), nullptr);
    xmlDocSetRootElement(doc, root);
    // A namespace declaration hangs on an element, so the root is made without one and joined to
    // it afterwards.
    xmlNsPtr ns = xmlNewNs(root, xmlText(ListNs), nullptr);
    xmlSetNs(root, ns);
    xmlNodePtr list = xmlNewChild(root, ns, xmlText("list"), nullptr);
    for (const auto &uri : uris) {
        xmlNodePtr entry = xmlNewChild(list, ns, xmlText("entry"), nullptr);
        // The value is given raw and escaped when the document is dumped, so a URI containing "&"
        // must not be escaped beforehand.
        xmlNewProp(entry, xmlText("uri"), xmlText(uri.c_str()));
    }
    xmlChar *buffer = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &buffer, &size, "UTF-8", 0);
    std::string text(reinterpret_cast<const char *>(buffer), static_cast<std::size_t>(size));
    xmlFree(buffer);
    xmlFreeDoc(doc);
    return text;
}

std::optional<std::vector<std::string>> readResourceList(std::string_view text) {
    // The size is capped at 262144 bytes before the parser sees the text.
    if (text.empty() || text.size() > 256 * 1024)
        return std::nullopt;
    // Ownership leaves the smart pointer here, so the document must reach xmlFreeDoc below.
    xmlDocPtr doc = text::readPeerXml(text).release();
    if (!doc)
        return std::nullopt;
    std::optional<std::vector<std::string>> result;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (root && root->ns && xmlStrcmp(root->ns->href, xmlText(ListNs)) == 0 &&
        xmlStrcmp(root->name, xmlText("resource-lists")) == 0) {
        // From here an empty vector means a valid list without entries, as distinct from nullopt
        // for something that is no resource list.
        result.emplace();
        collectEntries(root, *result);
    }
    xmlFreeDoc(doc);
    return result;
}

// The boundary must not start a line, after its two dashes, inside any part, or a reader would end
// the part there. No parts gives just the closing delimiter.
std::string joinMultipart(const std::vector<BodyPart> &parts, const std::string &boundary) {
    std::string body;
    for (const auto &part : parts)
        body += "--" + boundary + "\r\nContent-Type: " + part.contentType + "\r\n\r\n" + part.body + "\r\n";
    body += "--" + boundary + "--\r\n";
    return body;
}

std::optional<std::vector<BodyPart>> splitMultipart(std::string_view body, std::string_view boundary) {
    if (boundary.empty())
        return std::nullopt;
    const std::string delimiter = "--" + std::string(boundary);
    // Text ahead of the first delimiter is skipped.
    std::size_t at = body.find(delimiter);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::vector<BodyPart> parts;
    while (true) {
        at += delimiter.size();
        if (body.substr(at, 2) == "--")
            return parts;
        const std::size_t lineEnd = body.find('\n', at);
        if (lineEnd == std::string_view::npos)
            return std::nullopt;
        // Looking for the newline as well means that a delimiter in the middle of a line does not
        // end the part. If none follows, the body was cut short and the whole of it is rejected.
        const std::size_t next = body.find("\n" + delimiter, lineEnd);
        if (next == std::string_view::npos)
            return std::nullopt;
        std::string_view part = body.substr(lineEnd + 1, next - lineEnd - 1);
        // The line break before a delimiter belongs to the delimiter, so "hi\r\n--b" yields "hi".
        if (!part.empty() && part.back() == '\r')
            part.remove_suffix(1);
        std::size_t headersEnd = part.find("\r\n\r\n");
        std::size_t skip = 4;
        if (headersEnd == std::string_view::npos) {
            headersEnd = part.find("\n\n");
            skip = 2;
        }
        if (headersEnd == std::string_view::npos)
            return std::nullopt;
        BodyPart parsed;
        std::string_view headers = part.substr(0, headersEnd);
        while (!headers.empty()) {
            const std::size_t end = headers.find('\n');
            const std::string_view line = trim(headers.substr(0, end));
            const std::size_t colon = line.find(':');
            // Header names match in any case and other headers are ignored. The whole value is
            // lowered, parameters too: "Text/Plain; Charset=UTF-8" is stored as "text/plain;
            // charset=utf-8".
            if (colon != std::string_view::npos && lower(trim(line.substr(0, colon))) == "content-type")
                parsed.contentType = lower(trim(line.substr(colon + 1)));
            headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + 1);
        }
        parsed.body = std::string(part.substr(headersEnd + skip));
        parts.push_back(std::move(parsed));
        // Steps over the newline to the dashes, where the top of the loop expects to stand.
        at = next + 1;
    }
}

} // namespace parlovox::focus
