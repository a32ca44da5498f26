/*
 * Turns WebDAV multi-status answers into DavResource entries and builds the XML bodies of the
 * requests that ask for them. parseMultistatus walks the libxml2 tree with is and child, which
 * match by namespace and name, and copies the text it needs before freeing the tree. Input that
 * cannot be read, or has another root element, gives an empty list, so callers check the HTTP
 * status themselves.
 */
#include "carddav/dav_xml.hh"

#include "text/peer_xml.hh"
#include "text/xml_escape.hh"

#include <cstdlib>
#include <cstring>

#include <libxml/tree.h>

namespace parlovox::carddav {

namespace {

constexpr const char *DavNs = "DAV:";
constexpr const char *CardNs = "urn:ietf:params:xml:ns:carddav";

// Compares the namespace URI and not the prefix, which each server picks for itself: d:href and
// D:href are the same element when both prefixes stand for DAV:. The type test comes first and
// turns away the text nodes between elements.
bool is(const xmlNode *node, const char *ns, const char *name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           std::strcmp(reinterpret_cast<const char *>(node->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

const xmlNode *child(const xmlNode *node, const char *ns, const char *name) {
    // A null node gives null, so look-ups can be chained without a test after each step. Only
    // direct children are searched.
    for (const xmlNode *each = node ? node->children : nullptr; each; each = each->next)
        if (is(each, ns, name))
            return each;
    return nullptr;
}

std::string text(const xmlNode *node) {
    if (!node)
        return {};
    // xmlNodeGetContent allocates a new string, so it is copied and then released with xmlFree.
    xmlChar *content = xmlNodeGetContent(node);
    std::string value = content ? reinterpret_cast<const char *>(content) : "";
    xmlFree(content);
    return value;
}

std::string trimmed(const std::string &value) {
    const auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
}

// "HTTP/1.1 200 OK" -> 200.
int statusCode(const std::string &line) {
    // A line without a space gives 0, which is outside the 2xx range, so a propstat with a missing
    // status is skipped.
    const auto space = line.find(' ');
    return space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
}

std::string hrefIn(const xmlNode *node) {
    return trimmed(text(child(node, DavNs, "href")));
}

} // namespace

std::vector<DavResource> parseMultistatus(std::string_view xml) {
    std::vector<DavResource> resources;
    // An address book's whole listing may come in one answer, as large as an HTTP answer may be.
    xmlDocPtr doc = text::readPeerXml(xml, 16 * 1024 * 1024).release();
    // release handed the tree over to this function, so each path after this check must reach
    // xmlFreeDoc.
    if (!doc)
        return resources;
    const xmlNode *root = xmlDocGetRootElement(doc);
    if (is(root, DavNs, "multistatus")) {
        for (const xmlNode *response = root->children; response; response = response->next) {
            if (!is(response, DavNs, "response"))
                continue;
            DavResource resource;
            resource.href = hrefIn(response);
            resource.status = statusCode(trimmed(text(child(response, DavNs, "status"))));
            for (const xmlNode *propstat = response->children; propstat; propstat = propstat->next) {
                if (!is(propstat, DavNs, "propstat"))
                    continue;
                // A server groups properties by outcome. With getetag under 200 and address-data
                // under 404, the tag is taken and the empty address-data element is ignored.
                // Several 2xx groups fill the same resource.
                const int status = statusCode(trimmed(text(child(propstat, DavNs, "status"))));
                const xmlNode *prop = child(propstat, DavNs, "prop");
                if (status < 200 || status >= 300 || !prop)
                    continue;
                if (const auto *etag = child(prop, DavNs, "getetag"))
                    resource.etag = trimmed(text(etag));
                if (const auto *type = child(prop, DavNs, "resourcetype"))
                    resource.isAddressBook = child(type, CardNs, "addressbook") != nullptr;
                if (const auto *principal = child(prop, DavNs, "current-user-principal"))
                    resource.principalHref = hrefIn(principal);
                if (const auto *home = child(prop, CardNs, "addressbook-home-set"))
                    resource.addressBookHomeHref = hrefIn(home);
                // Card text is kept untrimmed, unlike hrefs and tags, so its line breaks reach the
                // vCard reader unchanged.
                if (const auto *data = child(prop, CardNs, "address-data"))
                    resource.addressData = text(data);
            }
            resources.push_back(std::move(resource));
        }
    }
    xmlFreeDoc(doc);
    return resources;
}

std::string propfindDiscoveryBody() {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<d:propfind xmlns:d="DAV:" xmlns:card="urn:ietf:params:xml:ns:carddav">
  <d:prop><d:resourcetype/><d:current-user-principal/><card:addressbook-home-set/></d:prop>
</d:propfind>)";
}

// The resource type is asked for beside the tag so that pullTags can tell address books from
// cards.
std::string propfindEtagsBody() {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<d:propfind xmlns:d="DAV:"><d:prop><d:getetag/><d:resourcetype/></d:prop></d:propfind>)";
}

std::string multigetBody(const std::vector<std::string> &hrefs) {
    std::string body = R"(<?xml version="1.0" encoding="utf-8"?>
<card:addressbook-multiget xmlns:d="DAV:" xmlns:card="urn:ietf:params:xml:ns:carddav">
  <d:prop><d:getetag/><card:address-data/></d:prop>
)";
    // Hrefs are escaped because a raw & in one would make the whole request malformed XML.
    for (const auto &href : hrefs)
        body += "  <d:href>" + text::xmlEscape(href) + "</d:href>\n";
    body += "</card:addressbook-multiget>";
    return body;
}

} // namespace parlovox::carddav
