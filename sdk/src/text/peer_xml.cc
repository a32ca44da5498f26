/*
 * Parses XML from memory with libxml2 and keeps the result only if it is well formed and declares
 * no entity. The handlers put on the parser leave a mark in the context and stop it, and
 * readPeerXml looks at that mark once the parser returns.
 */
#include "text/peer_xml.hh"

#include <climits>
#include <mutex>

#include <libxml/parser.h>

namespace parlovox::text {

namespace {

struct ParserFree {
    void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};

void refuse(void *user) {
    auto *context = static_cast<xmlParserCtxt *>(user);
    // Marked before stopping: whatever the parser makes of a stop, the document is not kept.
    context->_private = context;
    xmlStopParser(context);
}

void refuseEntity(void *user, const xmlChar *, int, const xmlChar *, const xmlChar *, xmlChar *) {
    refuse(user);
}

void refuseUnparsedEntity(void *user, const xmlChar *, const xmlChar *, const xmlChar *, const xmlChar *) {
    refuse(user);
}

} // namespace

XmlDocument readPeerXml(std::string_view xml, std::size_t largest) {
    // The size is passed to libxml2 as an int, so INT_MAX bounds it whatever largest allows.
    if (xml.empty() || xml.size() > largest || xml.size() > static_cast<std::size_t>(INT_MAX))
        return nullptr;
    static std::once_flag initialised;
    std::call_once(initialised, [] { xmlInitParser(); });
    const std::unique_ptr<xmlParserCtxt, ParserFree> context(xmlNewParserCtxt());
    if (!context || !context->sax)
        return nullptr;
    // Declarations come before the content that refers to them, so the parse stops before such an
    // entity is used. Predefined ones such as &amp; need no declaration and still work.
    context->sax->entityDecl = refuseEntity;
    context->sax->unparsedEntityDecl = refuseUnparsedEntity;
    context->_private = nullptr;
    // Without XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_HUGE: libxml2's own limits stay on.
    XmlDocument doc(xmlCtxtReadMemory(context.get(), xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (context->_private || !context->wellFormed)
        return nullptr;
    return doc;
}

} // namespace parlovox::text
