/*
 * Turns a notice into an IMDN XML document and back, with no state between calls. Writing fills a
 * fixed template and escapes the two free values; reading parses through text::readPeerXml and
 * then walks the libxml2 tree by namespace and element name. The lookup helpers accept a null node
 * and answer null or empty text, so lookups can be chained without checks in between.
 */
#include "chat/imdn.hh"

#include <ctime>
#include <memory>

#include <libxml/tree.h>

#include "text/peer_xml.hh"
#include "text/xml_escape.hh"

namespace parlovox::chat {

namespace {

constexpr const char *ImdnNs = "urn:ietf:params:xml:ns:imdn";

bool isImdn(const xmlNode *node, const char *name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           xmlStrEqual(node->ns->href, BAD_CAST ImdnNs) && xmlStrEqual(node->name, BAD_CAST name);
}

const xmlNode *imdnChild(const xmlNode *node, const char *name) {
    for (const xmlNode *each = node ? node->children : nullptr; each; each = each->next)
        if (isImdn(each, name))
            return each;
    return nullptr;
}

std::string imdnText(const xmlNode *node) {
    if (!node)
        return {};
    // xmlNodeGetContent returns a copy that the caller owns, so it is freed once the string has
    // taken the text over.
    xmlChar *content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char *>(content) : "";
    xmlFree(content);
    return text;
}

} // namespace

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    // The format gives 20 characters for a four-digit year, so 32 bytes leave room for the
    // terminating zero.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string writeImdn(const ImdnNotice &notice) {
    const bool display = notice.kind == ImdnNotice::Kind::Displayed;
    // DeliveryFailed is written as "error", one of the three statuses that readImdn maps back to
    // DeliveryFailed.
    const char *status = display ? "displayed" : notice.kind == ImdnNotice::Kind::Delivered ? "delivered" : "error";
    const char *element = display ? "display-notification" : "delivery-notification";
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<imdn xmlns=\"") + ImdnNs + "\">\r\n" +
           "<message-id>" + text::xmlEscape(notice.messageId) + "</message-id>\r\n" + "<datetime>" +
           text::xmlEscape(notice.dateTime) + "</datetime>\r\n" + "<" + element + "><status><" + status +
           "/></status></" + element + ">\r\n</imdn>\r\n";
}

std::optional<ImdnNotice> readImdn(std::string_view xml) {
    const auto doc = text::readPeerXml(xml);
    const xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!isImdn(root, "imdn"))
        return std::nullopt;
    ImdnNotice notice;
    notice.messageId = imdnText(imdnChild(root, "message-id"));
    notice.dateTime = imdnText(imdnChild(root, "datetime"));
    // A missing message-id and an empty one both end up as empty text here and reject the
    // document. A missing datetime is accepted and stays empty.
    if (notice.messageId.empty())
        return std::nullopt;
    // The delivery element decides when it is there: an unknown status in it rejects the document
    // even if a display element follows.
    if (const auto *delivery = imdnChild(root, "delivery-notification")) {
        const auto *status = imdnChild(delivery, "status");
        if (imdnChild(status, "delivered"))
            notice.kind = ImdnNotice::Kind::Delivered;
        else if (imdnChild(status, "failed") || imdnChild(status, "error") || imdnChild(status, "forbidden"))
            notice.kind = ImdnNotice::Kind::DeliveryFailed;
        else
            return std::nullopt;
        return notice;
    }
    if (const auto *display = imdnChild(root, "display-notification")) {
        if (!imdnChild(imdnChild(display, "status"), "displayed"))
            return std::nullopt;
        notice.kind = ImdnNotice::Kind::Displayed;
        return notice;
    }
    return std::nullopt;
}

} // namespace parlovox::chat
