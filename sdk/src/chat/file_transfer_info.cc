/*
 * Writes and reads the XML that describes a file held on the file-transfer server. Writing escapes
 * the text values and leaves out optional elements that are not set. Reading goes the other way
 * with a peer's text: the address, the size and the data element must be there and valid, or
 * nothing is returned, while a bad name, type or duration falls back to a harmless default. The
 * small helpers accept a null node and give back empty text, so a missing element needs no check
 * of its own at each step.
 */
#include "chat/file_transfer_info.hh"

#include <charconv>
#include <memory>

#include <libxml/tree.h>

#include "chat/file_name.hh"
#include "chat/utf8_text.hh"
#include "e2e/file_cipher.hh"
#include "text/peer_xml.hh"
#include "text/xml_escape.hh"

namespace parlovox::chat {

namespace {

constexpr const char *FileNs = "urn:gsma:params:xml:ns:rcs:rcs:fthttp";
constexpr const char *OwnFileNs = "urn:parlovox:params:xml:ns:file-transfer";
// Longer texts from a peer are no file description.
constexpr std::size_t LongestValue = 4096;

// Compares the namespace address, not the prefix, so a sender may call ours something other than
// "pv". An element without a namespace never matches.
bool isFileNode(const xmlNode *node, const char *ns, const char *name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           xmlStrEqual(node->ns->href, BAD_CAST ns) && xmlStrEqual(node->name, BAD_CAST name);
}

// Looks at direct children only and returns the first match; later duplicates are ignored.
const xmlNode *fileChild(const xmlNode *node, const char *ns, const char *name) {
    for (const xmlNode *each = node ? node->children : nullptr; each; each = each->next)
        if (isFileNode(each, ns, name))
            return each;
    return nullptr;
}

std::string fileText(const xmlNode *node) {
    if (!node)
        return {};
    // libxml2 hands over a copy that the caller must free, here and in attribute.
    xmlChar *content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char *>(content) : "";
    xmlFree(content);
    return text;
}

// A missing attribute and an empty one both come back as "".
std::string attribute(const xmlNode *node, const char *name) {
    if (!node)
        return {};
    xmlChar *value = xmlGetProp(node, BAD_CAST name);
    std::string text = value ? reinterpret_cast<const char *>(value) : "";
    xmlFree(value);
    return text;
}

// The whole text must be the number: "12 ", "+5", "12kB" and "" give nothing, and so does a value
// too large for T. An unsigned T refuses "-1" as well.
template <typename T> std::optional<T> number(std::string_view text) {
    T value{};
    const auto *first = text.data();
    const auto *last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// RFC 6838 restricted names.
bool isToken(std::string_view text) {
    if (text.empty() || text.size() > 127)
        return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              std::string_view("!#$&-^_.+").find(c) != std::string_view::npos))
            return false;
    return true;
}

bool isWebAddress(std::string_view url) {
    const auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size())
            return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (static_cast<char>(url[i] | 0x20) != scheme[i] && url[i] != scheme[i])
                return false;
        return true;
    };
    if (!starts("http://") && !starts("https://"))
        return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace

std::string writeFileTransferInfo(const FileTransferInfo &info) {
    std::string out = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<file xmlns=\"") + FileNs +
                      "\" xmlns:pv=\"" + OwnFileNs + "\">\r\n<file-info type=\"file\">\r\n";
    out += "<file-size>" + std::to_string(info.size) + "</file-size>\r\n";
    out += "<file-name>" + text::xmlEscape(info.name) + "</file-name>\r\n";
    out += "<content-type>" + text::xmlEscape(info.type + "/" + info.subtype) + "</content-type>\r\n";
    if (info.voice)
        out += "<pv:voice-recording duration=\"" + std::to_string(info.duration) + "\"/>\r\n";
    if (!info.secret.empty())
        out += "<pv:encryption>" + text::xmlEscape(info.secret) + "</pv:encryption>\r\n";
    out += "<data url=\"" + text::xmlEscape(info.url) + "\"";
    // Left out when empty; the reader turns the missing attribute back into "".
    if (!info.until.empty())
        out += " until=\"" + text::xmlEscape(info.until) + "\"";
    out += "/>\r\n</file-info>\r\n</file>\r\n";
    return out;
}

// Values are copied into strings before returning, since the nodes go with doc.
std::optional<FileTransferInfo> readFileTransferInfo(std::string_view xml) {
    const auto doc = text::readPeerXml(xml);
    const xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!isFileNode(root, FileNs, "file"))
        return std::nullopt;
    const xmlNode *fileInfo = nullptr;
    for (const xmlNode *each = root->children; each; each = each->next)
        // A thumbnail comes as a file-info of its own type; only the file counts.
        if (isFileNode(each, FileNs, "file-info") && attribute(each, "type") != "thumbnail") {
            fileInfo = each;
            break;
        }
    const xmlNode *data = fileChild(fileInfo, FileNs, "data");
    if (!data)
        return std::nullopt;
    FileTransferInfo info;
    info.url = attribute(data, "url");
    info.until = cleanUtf8(attribute(data, "until"));
    // Optional, so that a missing or malformed size is told apart from a real 0, which is
    // accepted.
    const auto size = number<std::uint64_t>(fileText(fileChild(fileInfo, FileNs, "file-size")));
    if (!isWebAddress(info.url) || info.url.size() > LongestValue || info.until.size() > LongestValue || !size)
        return std::nullopt;
    info.size = *size;
    info.name = safeFileName(fileText(fileChild(fileInfo, FileNs, "file-name")));
    const std::string type = fileText(fileChild(fileInfo, FileNs, "content-type"));
    // Parameters are dropped: "Text/Plain;charset=utf-8" leaves "Text/Plain", lowered below to
    // text and plain. Without a ';' the whole text is kept.
    const std::string_view mime = std::string_view(type).substr(0, type.find(';'));
    const std::size_t slash = mime.find('/');
    // A second slash, as in "a/b/c", ends up in the subtype, where isToken refuses it, and the
    // default type is used.
    if (slash != std::string_view::npos && isToken(mime.substr(0, slash)) && isToken(mime.substr(slash + 1))) {
        info.type = std::string(mime.substr(0, slash));
        info.subtype = std::string(mime.substr(slash + 1));
        for (auto *part : {&info.type, &info.subtype})
            for (auto &c : *part)
                if (c >= 'A' && c <= 'Z')
                    c = static_cast<char>(c - 'A' + 'a');
    } else {
        info.type = "application";
        info.subtype = "octet-stream";
    }
    if (const xmlNode *voice = fileChild(fileInfo, OwnFileNs, "voice-recording")) {
        info.voice = true;
        // number<int> accepts a minus sign, so "-5" is raised to 0; unreadable text gives 0 as
        // well.
        info.duration = std::max(0, number<int>(attribute(voice, "duration")).value_or(0));
    }
    if (const xmlNode *encryption = fileChild(fileInfo, OwnFileNs, "encryption")) {
        // A file said to be encrypted with a secret we cannot read is no file we could open.
        const auto secret = e2e::FileSecret::fromText(fileText(encryption));
        if (!secret)
            return std::nullopt;
        // Written anew from the parsed secret, so the peer's own text is not what gets kept.
        info.secret = secret->toText();
    }
    return info;
}

} // namespace parlovox::chat
