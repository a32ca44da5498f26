#include "chat/imdn.hh"

#include <ctime>
#include <memory>

#include <libxml/tree.h>

#include "text/peer_xml.hh"
#include "text/xml_escape.hh"

namespace parlovox::chat {

namespace {

constexpr const char *ImdnNs = "urn:ietf:params:xml:ns:imdn";

bool is(const xmlNode *node, const char *name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           xmlStrEqual(node->ns->href, BAD_CAST ImdnNs) && xmlStrEqual(node->name, BAD_CAST name);
}

const xmlNode *child(const xmlNode *node, const char *name) {
    for (const xmlNode *each = node ? node->children : nullptr; each; each = each->next)
        if (is(each, name))
            return each;
    return nullptr;
}

std::string textOf(const xmlNode *node) {
    if (!node)
        return {};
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
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string writeImdn(const ImdnNotice &notice) {
    const bool display = notice.kind == ImdnNotice::Kind::Displayed;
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
    if (!is(root, "imdn"))
        return std::nullopt;
    ImdnNotice notice;
    notice.messageId = textOf(child(root, "message-id"));
    notice.dateTime = textOf(child(root, "datetime"));
    if (notice.messageId.empty())
        return std::nullopt;
    if (const auto *delivery = child(root, "delivery-notification")) {
        const auto *status = child(delivery, "status");
        if (child(status, "delivered"))
            notice.kind = ImdnNotice::Kind::Delivered;
        else if (child(status, "failed") || child(status, "error") || child(status, "forbidden"))
            notice.kind = ImdnNotice::Kind::DeliveryFailed;
        else
            return std::nullopt;
        return notice;
    }
    if (const auto *display = child(root, "display-notification")) {
        if (!child(child(display, "status"), "displayed"))
            return std::nullopt;
        notice.kind = ImdnNotice::Kind::Displayed;
        return notice;
    }
    return std::nullopt;
}

} // namespace parlovox::chat
