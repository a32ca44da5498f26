/*
 * Turns conference state into conference-info XML and back, and folds received changes into a
 * state that is already held. Reading builds a ConferenceDocument from the root down through
 * users, endpoints and media, and one unusable user or endpoint refuses the whole document.
 * Optional fields carry the meaning throughout: an unset one was not told, while one that is set
 * but empty says that nothing is there, and writer, reader and merge all keep the two apart.
 * applyConferenceChange then replaces the held state with a full document or merges a partial one,
 * which must carry the very next version. The functions share no mutable state, so the order of
 * changes rests on the version number in the document alone.
 */
#include "focus/conference_document.hh"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include <libxml/tree.h>

#include "text/peer_xml.hh"

namespace parlovox::focus {

namespace {

constexpr const char *InfoNs = "urn:ietf:params:xml:ns:conference-info";
// Holds the elements that are added to the standard format. The reader looks for each of them
// under this URI only, so a "muted" element in InfoNs is passed over like any unknown one.
constexpr const char *OwnNs = "urn:parlovox:params:xml:ns:conference-info-ext";

// libxml2 works on unsigned char strings. This cast and its counterpart below only change the
// pointer type: nothing is copied, so the text must outlive the call it is passed to.
const xmlChar *x(const char *text) {
    return reinterpret_cast<const xmlChar *>(text);
}

const char *c(const xmlChar *text) {
    return reinterpret_cast<const char *>(text);
}

xmlNodePtr addText(xmlNodePtr parent, xmlNsPtr ns, const char *name, const std::string &value) {
    // xmlNewTextChild escapes the value: names and subjects come from peers.
    return xmlNewTextChild(parent, ns, x(name), x(value.c_str()));
}

const char *boolText(bool value) {
    return value ? "true" : "false";
}

// The states a document, user or endpoint may carry. Any other value makes the reader refuse the
// element, so the merge code only has to tell these three apart.
bool isState(std::string_view state) {
    return state == "full" || state == "partial" || state == "deleted";
}

// Nothing when the attribute is absent, an empty string when it is there without a value. Callers
// rely on the difference: a missing state defaults to "full", an empty one is refused by isState.
std::optional<std::string> attribute(xmlNodePtr node, const char *name) {
    xmlChar *value = xmlGetProp(node, x(name));
    if (!value)
        return std::nullopt;
    // xmlGetProp hands over an allocated copy, so it is taken into a string and freed here. No
    // caller has libxml2 memory to release.
    std::string text = c(value);
    xmlFree(value);
    return text;
}

// An RTP SSRC, as <src-id> gives it in decimal; nothing for anything else.
std::optional<std::uint32_t> sourceId(const std::string &text) {
    std::uint32_t value = 0;
    // The whole text must be the number: "12 " stops before the end, "-1" does not parse as
    // unsigned, and "4294967296" is one past the 32-bit range. All three give nothing, which
    // leaves the stream without a source but does not refuse the document.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Gathers the text of the node and everything below it, with entities resolved. An empty element
// gives "", so an empty subject is read as a subject that was set to nothing, not as one left
// untold.
std::string content(xmlNodePtr node) {
    xmlChar *value = xmlNodeGetContent(node);
    // A std::string must not be built from a null pointer, hence the test before the conversion.
    std::string text = value ? c(value) : "";
    xmlFree(value);
    return text;
}

// Compares the namespace URI and not the prefix, so a peer may choose its own prefixes. An element
// without a namespace never matches.
bool named(xmlNodePtr node, const char *name, const char *ns) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, x(name)) == 0 && node->ns &&
           xmlStrcmp(node->ns->href, x(ns)) == 0;
}

// Visits direct child elements in document order and skips the text and comments between them. The
// next sibling is read after the visit, so a visitor must not unlink or free the node it is given.
template <typename Visit> void children(xmlNodePtr node, Visit visit) {
    for (xmlNodePtr child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            visit(child);
}

// Takes the four spellings of an XML Schema boolean, in lower case and without surrounding space.
// Anything else gives nothing, which readEndpoint treats as a reason to refuse the endpoint.
std::optional<bool> parseBool(const std::string &text) {
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return std::nullopt;
}

// Writes only the fields that are set, so a partial endpoint names just what changed. The layout
// mirrors readEndpoint: an element added here must be read there under the same namespace.
void writeEndpoint(xmlNodePtr userNode, xmlNsPtr ns, xmlNsPtr own, const EndpointEntry &endpoint) {
    xmlNodePtr node = xmlNewChild(userNode, ns, x("endpoint"), nullptr);
    // xmlNewProp takes the raw value and the serializer escapes it on output, so entities from
    // peers need no escaping here.
    xmlNewProp(node, x("entity"), x(endpoint.entity.c_str()));
    xmlNewProp(node, x("state"), x(endpoint.state.c_str()));
    if (endpoint.displayText)
        addText(node, ns, "display-text", *endpoint.displayText);
    if (endpoint.status)
        addText(node, ns, "status", *endpoint.status);
    if (endpoint.joiningTime) {
        xmlNodePtr joining = xmlNewChild(node, ns, x("joining-info"), nullptr);
        addText(joining, ns, "when", formatUtcTime(*endpoint.joiningTime));
    }
    if (endpoint.media) {
        for (const auto &media : *endpoint.media) {
            xmlNodePtr mediaNode = xmlNewChild(node, ns, x("media"), nullptr);
            xmlNewProp(mediaNode, x("id"), x(media.id.c_str()));
            addText(mediaNode, ns, "type", media.type);
            if (!media.label.empty())
                addText(mediaNode, ns, "label", media.label);
            if (media.srcId)
                addText(mediaNode, ns, "src-id", std::to_string(*media.srcId));
            if (!media.status.empty())
                addText(mediaNode, ns, "status", media.status);
            if (!media.content.empty())
                addText(mediaNode, own, "content", media.content);
        }
        // An empty list is told, so that a partial change can take every stream away.
        if (endpoint.media->empty())
            xmlNewChild(node, own, x("no-media"), nullptr);
    }
    if (endpoint.speaking)
        addText(node, own, "speaking", boolText(*endpoint.speaking));
    if (endpoint.muted)
        addText(node, own, "muted", boolText(*endpoint.muted));
    if (endpoint.recording)
        addText(node, own, "recording", boolText(*endpoint.recording));
}

// Nothing when the entity is missing or empty, the state is unknown, or a time or flag does not
// parse. Unknown child elements are ignored.
std::optional<EndpointEntry> readEndpoint(xmlNodePtr node) {
    EndpointEntry endpoint;
    const auto entity = attribute(node, "entity");
    if (!entity || entity->empty())
        return std::nullopt;
    endpoint.entity = *entity;
    endpoint.state = attribute(node, "state").value_or("full");
    if (!isState(endpoint.state))
        return std::nullopt;
    // The visitor cannot return from this function, so it records a failure here and the result is
    // decided after the walk. Each update keeps an earlier failure, so a later good field cannot
    // hide it.
    bool ok = true;
    children(node, [&](xmlNodePtr child) {
        if (named(child, "display-text", InfoNs)) {
            endpoint.displayText = content(child);
        } else if (named(child, "status", InfoNs)) {
            endpoint.status = content(child);
        } else if (named(child, "joining-info", InfoNs)) {
            children(child, [&](xmlNodePtr when) {
                if (named(when, "when", InfoNs)) {
                    // A time that does not parse is a failure, while a joining-info without a
                    // "when" just leaves the time unset.
                    endpoint.joiningTime = parseUtcTime(content(when));
                    ok = ok && endpoint.joiningTime.has_value();
                }
            });
        } else if (named(child, "media", InfoNs)) {
            MediaEntry media;
            media.id = attribute(child, "id").value_or("");
            children(child, [&](xmlNodePtr field) {
                if (named(field, "type", InfoNs))
                    media.type = content(field);
                else if (named(field, "label", InfoNs))
                    media.label = content(field);
                else if (named(field, "src-id", InfoNs))
                    media.srcId = sourceId(content(field));
                else if (named(field, "status", InfoNs))
                    media.status = content(field);
                else if (named(field, "content", OwnNs))
                    media.content = content(field);
            });
            // The list comes into being with the first media element. With none at all it stays
            // unset, which tells a partial change to leave the known streams alone.
            if (!endpoint.media)
                endpoint.media.emplace();
            endpoint.media->push_back(std::move(media));
        } else if (named(child, "no-media", OwnNs)) {
            // Sets an empty list, the counterpart of what writeEndpoint does for one. Merged into
            // a known endpoint, it removes all its streams.
            endpoint.media.emplace();
        } else if (named(child, "speaking", OwnNs)) {
            endpoint.speaking = parseBool(content(child));
            ok = ok && endpoint.speaking.has_value();
        } else if (named(child, "muted", OwnNs)) {
            endpoint.muted = parseBool(content(child));
            ok = ok && endpoint.muted.has_value();
        } else if (named(child, "recording", OwnNs)) {
            endpoint.recording = parseBool(content(child));
            ok = ok && endpoint.recording.has_value();
        }
    });
    if (!ok)
        return std::nullopt;
    return endpoint;
}

// Entries without a URI are left out.
std::vector<ConferenceUri> readConferenceUris(xmlNodePtr node) {
    std::vector<ConferenceUri> uris;
    children(node, [&](xmlNodePtr entryNode) {
        if (!named(entryNode, "entry", InfoNs))
            return;
        ConferenceUri entry;
        children(entryNode, [&](xmlNodePtr field) {
            if (named(field, "uri", InfoNs))
                entry.uri = content(field);
            else if (named(field, "purpose", InfoNs))
                entry.purpose = content(field);
        });
        if (!entry.uri.empty())
            uris.push_back(std::move(entry));
    });
    return uris;
}

// Reads a user with its endpoints. A single bad endpoint fails the user, and through it the
// document, so a change is never applied with a part of it silently left out.
std::optional<UserEntry> readUser(xmlNodePtr node) {
    UserEntry user;
    const auto entity = attribute(node, "entity");
    if (!entity || entity->empty())
        return std::nullopt;
    user.entity = *entity;
    user.state = attribute(node, "state").value_or("full");
    if (!isState(user.state))
        return std::nullopt;
    bool ok = true;
    children(node, [&](xmlNodePtr child) {
        if (named(child, "display-text", InfoNs)) {
            user.displayText = content(child);
        } else if (named(child, "roles", InfoNs)) {
            // Set before the entries are looked at, so an empty roles element means "no roles" and
            // takes the known ones away in a merge, while a missing element leaves them as they
            // are.
            user.roles.emplace();
            children(child, [&](xmlNodePtr entry) {
                if (named(entry, "entry", InfoNs))
                    user.roles->push_back(content(entry));
            });
        } else if (named(child, "endpoint", InfoNs)) {
            auto endpoint = readEndpoint(child);
            if (endpoint)
                user.endpoints.push_back(std::move(*endpoint));
            else
                ok = false;
        }
    });
    if (!ok)
        return std::nullopt;
    return user;
}

// Overwrites only what the change tells. The media list is replaced as a whole and not matched by
// id: with streams 1 and 2 known, a change listing only stream 2 leaves just that one, so a sender
// must list every stream that stays.
void mergeEndpoint(EndpointEntry &into, const EndpointEntry &change) {
    if (change.displayText)
        into.displayText = change.displayText;
    if (change.status)
        into.status = change.status;
    if (change.joiningTime)
        into.joiningTime = change.joiningTime;
    if (change.speaking)
        into.speaking = change.speaking;
    if (change.muted)
        into.muted = change.muted;
    if (change.recording)
        into.recording = change.recording;
    if (change.media)
        into.media = change.media;
}

// Applies a partial user. Endpoints are matched by entity and taken in order, so a later entry
// sees the effect of an earlier one, and endpoints the change does not mention stay.
void mergeUser(UserEntry &into, const UserEntry &change) {
    if (change.displayText)
        into.displayText = change.displayText;
    if (change.roles)
        into.roles = change.roles;
    for (const auto &endpoint : change.endpoints) {
        const auto known = std::find_if(into.endpoints.begin(), into.endpoints.end(),
                                        [&](const EndpointEntry &e) { return e.entity == endpoint.entity; });
        // Deleting an endpoint that is not known is no error: the result is the same, and the
        // entry must not fall through to being added.
        if (endpoint.state == "deleted") {
            if (known != into.endpoints.end())
                into.endpoints.erase(known);
        } else if (known == into.endpoints.end()) {
            into.endpoints.push_back(endpoint);
            // The state of a change says how to apply it, while a stored entry simply stands for
            // what is known. An endpoint first heard of in a partial change is therefore kept as
            // "full".
            into.endpoints.back().state = "full";
        } else if (endpoint.state == "full") {
            *known = endpoint;
        } else {
            mergeEndpoint(*known, endpoint);
        }
    }
}

} // namespace

// Returns false, with the state untouched, when a partial change does not follow directly on it.
// The caller's copy is then still consistent but behind or ahead of the change, and a full
// document brings it in line whatever its version is.
bool applyConferenceChange(ConferenceDocument &state, const ConferenceDocument &change) {
    if (change.state == "full") {
        state = change;
        return true;
    }
    // With version 4 held, a partial 5 is applied, while a repeated 4 or a 7 that skips two
    // changes is turned down. The test must stay ahead of the first assignment, or a refused
    // change would be half applied.
    if (change.version != state.version + 1)
        return false;
    state.version = change.version;
    if (change.subject)
        state.subject = change.subject;
    if (change.keywords)
        state.keywords = change.keywords;
    if (change.confUris)
        state.confUris = change.confUris;
    if (change.activeSpeaker)
        state.activeSpeaker = change.activeSpeaker;
    for (const auto &user : change.users) {
        const auto known = std::find_if(state.users.begin(), state.users.end(),
                                        [&](const UserEntry &u) { return u.entity == user.entity; });
        // Users follow the same rules as endpoints in mergeUser: deleted entries go, unknown ones
        // are added, full ones replace everything known about the user, and partial ones are
        // merged.
        if (user.state == "deleted") {
            if (known != state.users.end())
                state.users.erase(known);
        } else if (known == state.users.end()) {
            state.users.push_back(user);
            state.users.back().state = "full";
        } else if (user.state == "full") {
            *known = user;
        } else {
            mergeUser(*known, user);
        }
    }
    return true;
}

// False also when the roles were never told, so a partial entry without roles cannot be used to
// conclude that a user lacks one.
bool UserEntry::hasRole(std::string_view role) const {
    return roles && std::find(roles->begin(), roles->end(), role) != roles->end();
}

// The fixed form parseUtcTime reads back, in UTC and whole seconds: time 0 gives
// "1970-01-01T00:00:00Z".
std::string formatUtcTime(std::time_t time) {
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    char text[64];
    // struct tm counts years from 1900 and months from 0, hence the additions, which parseUtcTime
    // takes off again.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::optional<std::time_t> parseUtcTime(std::string_view text) {
    std::tm parts{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char zone = 0;
    // sscanf needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    // All seven conversions must succeed and the last must be Z. "12:30:05" without a zone yields
    // six, and in "12:30:05.250Z" or "12:30:05+02:00" the character after the seconds is '.' or
    // '+', so fractions and offsets are refused. Second 60 is let through for leap seconds.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &zone) !=
            7 ||
        zone != 'Z' || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm reads the fields as UTC, where mktime would shift them by the local time zone. It
    // also carries overflow on, so 23:59:60 becomes 00:00:00 of the next day.
    return ::timegm(&parts);
}

// Builds the tree, serializes it and frees it again. Only set fields are written, so the same
// function serves full and partial documents, and the state and version are taken as the caller
// set them.
std::string writeConferenceDocument(const ConferenceDocument &document) {
    xmlDocPtr doc = xmlNewDoc(x("1.0"));
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, x("conference-info"), nullptr);
    xmlDocSetRootElement(doc, root);
    // A namespace declaration hangs on an element, so the root has to exist before it can be given
    // its own. The null prefix makes this the default namespace, and the extension elements get
    // the "pv" prefix.
    xmlNsPtr ns = xmlNewNs(root, x(InfoNs), nullptr);
    xmlSetNs(root, ns);
    xmlNsPtr own = xmlNewNs(root, x(OwnNs), x("pv"));
    xmlNewProp(root, x("entity"), x(document.entity.c_str()));
    xmlNewProp(root, x("state"), x(document.state.c_str()));
    xmlNewProp(root, x("version"), x(std::to_string(document.version).c_str()));
    // The description element appears only when it has something to hold. An empty but set list of
    // URIs counts: it is written as an empty conf-uris, which a merge takes as "no URIs left".
    if (document.subject || document.keywords || document.confUris) {
        xmlNodePtr description = xmlNewChild(root, ns, x("conference-description"), nullptr);
        if (document.subject)
            addText(description, ns, "subject", *document.subject);
        if (document.keywords)
            addText(description, ns, "keywords", *document.keywords);
        if (document.confUris) {
            xmlNodePtr uris = xmlNewChild(description, ns, x("conf-uris"), nullptr);
            for (const auto &entry : *document.confUris) {
                xmlNodePtr node = xmlNewChild(uris, ns, x("entry"), nullptr);
                addText(node, ns, "uri", entry.uri);
                addText(node, ns, "purpose", entry.purpose);
            }
        }
    }
    // Users are a plain list without an unset form, so an empty one is left out. In a partial
    // change that means no user changed: removing one takes an entry with the state "deleted".
    if (!document.users.empty()) {
        xmlNodePtr users = xmlNewChild(root, ns, x("users"), nullptr);
        for (const auto &user : document.users) {
            xmlNodePtr node = xmlNewChild(users, ns, x("user"), nullptr);
            xmlNewProp(node, x("entity"), x(user.entity.c_str()));
            xmlNewProp(node, x("state"), x(user.state.c_str()));
            if (user.displayText)
                addText(node, ns, "display-text", *user.displayText);
            if (user.roles) {
                xmlNodePtr roles = xmlNewChild(node, ns, x("roles"), nullptr);
                for (const auto &role : *user.roles)
                    addText(roles, ns, "entry", role);
            }
            for (const auto &endpoint : user.endpoints)
                writeEndpoint(node, ns, own, endpoint);
        }
    }
    if (document.activeSpeaker)
        addText(root, own, "active-speaker", *document.activeSpeaker);
    xmlChar *buffer = nullptr;
    int size = 0;
    // The last argument turns indentation off, so no white space is added between elements. The
    // buffer belongs to the caller and is freed once copied, and freeing the document releases
    // every node and namespace made above.
    xmlDocDumpFormatMemoryEnc(doc, &buffer, &size, "UTF-8", 0);
    std::string text(c(buffer), static_cast<std::size_t>(size));
    xmlFree(buffer);
    xmlFreeDoc(doc);
    return text;
}

// Nothing for text that is empty, larger than 1 MiB (1048576 bytes), not parsable, or not a
// conference-info with an entity. The size is checked before parsing, so an oversized body costs
// no tree.
std::optional<ConferenceDocument> readConferenceDocument(std::string_view text) {
    if (text.empty() || text.size() > 1024 * 1024)
        return std::nullopt;
    // The document is released from its owner into a raw pointer, so from here on every path has
    // to reach xmlFreeDoc. That is why failures below are gathered in a flag instead of returning
    // early.
    xmlDocPtr doc = text::readPeerXml(text).release();
    if (!doc)
        return std::nullopt;
    std::optional<ConferenceDocument> result;
    xmlNodePtr root = xmlDocGetRootElement(doc);
    const auto entity = root ? attribute(root, "entity") : std::nullopt;
    const auto version = root ? attribute(root, "version") : std::nullopt;
    if (root && named(root, "conference-info", InfoNs) && entity && !entity->empty()) {
        ConferenceDocument document;
        document.entity = *entity;
        document.state = attribute(root, "state").value_or("full");
        // "deleted" is a state for users and endpoints. It is refused for the document as a whole,
        // so applyConferenceChange only ever gets "full" or "partial" from here.
        bool ok = isState(document.state) && document.state != "deleted";
        if (version) {
            const char *end = version->data() + version->size();
            ok = ok && std::from_chars(version->data(), end, document.version).ptr == end && !version->empty();
        }
        children(root, [&](xmlNodePtr child) {
            if (named(child, "conference-description", InfoNs)) {
                children(child, [&](xmlNodePtr field) {
                    if (named(field, "subject", InfoNs))
                        document.subject = content(field);
                    else if (named(field, "keywords", InfoNs))
                        document.keywords = content(field);
                    else if (named(field, "conf-uris", InfoNs))
                        document.confUris = readConferenceUris(field);
                });
            } else if (named(child, "users", InfoNs)) {
                // Users add up, also over several users elements, while for a repeated subject or
                // keywords the last one wins.
                children(child, [&](xmlNodePtr userNode) {
                    if (!named(userNode, "user", InfoNs))
                        return;
                    auto user = readUser(userNode);
                    if (user)
                        document.users.push_back(std::move(*user));
                    else
                        ok = false;
                });
            } else if (named(child, "active-speaker", OwnNs)) {
                document.activeSpeaker = content(child);
            }
        });
        // The document is filled as the walk goes along and handed out only if nothing failed, so
        // a caller never sees a partly read one.
        if (ok)
            result = std::move(document);
    }
    xmlFreeDoc(doc);
    return result;
}

// The first entry with this purpose wins. An empty string means there is none, which is
// unambiguous for documents that were read, since the reader drops entries without a URI.
std::string conferenceUriFor(const ConferenceDocument &document, std::string_view purpose) {
    if (document.confUris)
        for (const auto &entry : *document.confUris)
            if (entry.purpose == purpose)
                return entry.uri;
    return {};
}

// Looks for a whole word among the keywords, which are separated by spaces: "chat" is not found in
// "chats".
bool hasKeyword(const ConferenceDocument &document, std::string_view word) {
    if (!document.keywords)
        return false;
    std::string_view rest = *document.keywords;
    while (!rest.empty()) {
        // For "ab cde" and the word "cde", the first space is at 2, "ab" does not match, and the
        // rest becomes "cde". No further space is found, so substr takes all that is left and it
        // matches. Without a match there, the rest is set empty and the loop ends.
        const auto end = rest.find(' ');
        if (rest.substr(0, end) == word)
            return true;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return false;
}

} // namespace parlovox::focus
