/*
 * Converts between a presence model and a PIDF document using libxml2. writePidf builds a tree
 * with one tuple for the status and notes, adds a person element for a known activity, and
 * serialises it. readPidf walks a received tree the other way, folding its tuples into one status
 * and collecting the notes in the model's first service. ActivityNames serves both directions,
 * with asOther marking the types that travel as text. The trees and strings from libxml2 are
 * released by hand, so a new early return has to free them as well.
 */
#include "presence/pidf.hh"

#include <cstdio>
#include <functional>
#include <string_view>

#include <libxml/tree.h>

#include "text/peer_xml.hh"

namespace parlovox::presence {

namespace {

constexpr const char *PidfNs = "urn:ietf:params:xml:ns:pidf";
constexpr const char *DataModelNs = "urn:ietf:params:xml:ns:pidf:data-model";
constexpr const char *RpidNs = "urn:ietf:params:xml:ns:pidf:rpid";
constexpr const char *XmlNs = "http://www.w3.org/XML/1998/namespace";

// RPID element names by type; types RPID has no element for (do-not-disturb, offline) travel as
// <rpid:other> with their name as text, which our own reader maps back.
constexpr std::string_view ActivityNames[] = {
    "",
    "away",
    "appointment",
    "busy",
    "breakfast",
    "dinner",
    "holiday",
    "in-transit",
    "looking-for-work",
    "lunch",
    "meal",
    "meeting",
    "dnd",
    "on-the-phone",
    "offline",
    "other",
    "permanent-absence",
    "playing",
    "presentation",
    "shopping",
    "sleeping",
    "spectator",
    "steering",
    "travel",
    "tv",
    "vacation",
    "working",
    "worship",
};
// The position in the table is the activity type, so the entries must keep the order of the
// PresenceActivity constants. Entry 0 is a filler; valid types run from 1 to this count less one.
constexpr int ActivityCount = static_cast<int>(std::size(ActivityNames));

// Both directions rely on this: the writer puts these types into an "other" element, and the
// reader refuses them as element names of their own.
bool asOther(int type) {
    return type == PresenceActivity::DoNotDisturb || type == PresenceActivity::Offline ||
           type == PresenceActivity::Other;
}

// A cast without conversion: libxml2 expects UTF-8, so the strings passed in must already be
// UTF-8.
const xmlChar *x(const char *text) {
    return reinterpret_cast<const xmlChar *>(text);
}

// The same seed gives the same id within a run, which keeps repeated documents comparable. Sixteen
// hex digits and the terminator fit the 20 bytes.
std::string idFrom(const std::string &seed) {
    char text[20];
    std::snprintf(text, sizeof text, "%016zx", std::hash<std::string>{}(seed));
    return text;
}

// libxml2 allocates the content, so it is copied and then freed. A null result becomes an empty
// string.
std::string textOf(const xmlNode *node) {
    xmlChar *content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char *>(content) : "";
    xmlFree(content);
    return text;
}

// Matches by namespace URI, not by prefix, as a peer may bind any prefix it likes. Null nodes,
// text nodes and elements without a namespace give false.
bool is(const xmlNode *node, const char *ns, const char *name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && xmlStrEqual(node->ns->href, x(ns)) &&
           xmlStrEqual(node->name, x(name));
}

std::shared_ptr<PresenceNote> noteOf(const xmlNode *node) {
    // The attribute is xml:lang, so it is looked up in the XML namespace. Without it the note gets
    // an empty language.
    xmlChar *lang = xmlGetNsProp(node, x("lang"), x(XmlNs));
    auto note = std::make_shared<PresenceNote>(textOf(node), lang ? reinterpret_cast<const char *>(lang) : "");
    xmlFree(lang);
    return note;
}

std::shared_ptr<PresenceActivity> activityOf(const xmlNode *activities) {
    std::string description;
    // A pass of its own, because the note may stand after the activity it describes.
    for (const xmlNode *child = activities->children; child; child = child->next)
        if (is(child, RpidNs, "note"))
            description = textOf(child);
    for (const xmlNode *child = activities->children; child; child = child->next) {
        // Skips white space between elements, extensions from other namespaces and the note
        // already read.
        if (child->type != XML_ELEMENT_NODE || !child->ns || !xmlStrEqual(child->ns->href, x(RpidNs)) ||
            is(child, RpidNs, "note"))
            continue;
        const std::string_view name = reinterpret_cast<const char *>(child->name);
        if (name == "other") {
            const std::string text = textOf(child);
            const int type = text == "dnd"       ? PresenceActivity::DoNotDisturb
                             : text == "offline" ? PresenceActivity::Offline
                                                 : PresenceActivity::Other;
            // Without a note the element's own text describes the activity: "gardening" gives
            // Other with the description "gardening", while "dnd" gives DoNotDisturb.
            return std::make_shared<PresenceActivity>(type, description.empty() ? text : description);
        }
        // A name that is not in the table falls through to the next child, so the first recognised
        // activity is the one returned.
        for (int type = 1; type < ActivityCount; ++type)
            if (!asOther(type) && ActivityNames[type] == name)
                return std::make_shared<PresenceActivity>(type, description.empty() ? std::string(name) : description);
    }
    return nullptr;
}

} // namespace

// Guards the indexing of ActivityNames; 0 is refused because its entry is a filler.
bool knownActivity(int type) {
    return type >= 1 && type < ActivityCount;
}

std::string writePidf(const PresenceModel &model, const std::string &entity, const std::string &idSeed) {
    xmlDocPtr doc = xmlNewDoc(x("1.0"));
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, x("presence"), nullptr);
    xmlDocSetRootElement(doc, root);
    xmlNsPtr pidf = xmlNewNs(root, x(PidfNs), nullptr);
    // Declaring the default namespace on the root does not put the root in it; without this call
    // readPidf would not recognise the element.
    xmlSetNs(root, pidf);
    xmlNsPtr dm = xmlNewNs(root, x(DataModelNs), x("dm"));
    xmlNsPtr rpid = xmlNewNs(root, x(RpidNs), x("rpid"));
    xmlNewProp(root, x("entity"), x(entity.c_str()));

    const std::string id = idFrom(idSeed);
    xmlNodePtr tuple = xmlNewChild(root, pidf, x("tuple"), nullptr);
    // The letter is needed because an XML id may not start with a digit, and t and p keep the ids
    // of tuple and person distinct.
    xmlNewProp(tuple, x("id"), x(("t" + id).c_str()));
    xmlNodePtr status = xmlNewChild(tuple, pidf, x("status"), nullptr);
    xmlNewChild(status, pidf, x("basic"), x(model.getBasicStatus() == PresenceModel::Open ? "open" : "closed"));
    // Ends at the first index without a service. The notes of the different services go into the
    // one tuple, so a reader cannot tell which service they came from.
    for (unsigned index = 0; auto service = model.getNthService(index); ++index)
        for (const auto &note : service->getNotes()) {
            // xmlNewTextChild escapes the text; xmlNewChild would take it as markup.
            xmlNodePtr element = xmlNewTextChild(tuple, pidf, x("note"), x(note->getContent().c_str()));
            if (!note->getLang().empty())
                xmlNodeSetLang(element, x(note->getLang().c_str()));
        }

    // With no activity, or a type outside the table, the document has no person element.
    if (const auto activity = model.getActivity(); activity && knownActivity(activity->getType())) {
        xmlNodePtr person = xmlNewChild(root, dm, x("person"), nullptr);
        xmlNewProp(person, x("id"), x(("p" + id).c_str()));
        xmlNodePtr activities = xmlNewChild(person, rpid, x("activities"), nullptr);
        const int type = activity->getType();
        const std::string name(ActivityNames[type]);
        const std::string description = activity->getDescription();
        // A description equal to the name adds nothing, since the reader falls back to the name
        // when there is no note.
        if (!description.empty() && description != name)
            xmlNewTextChild(activities, rpid, x("note"), x(description.c_str()));
        // DoNotDisturb described as "in class" becomes a note "in class" and an "other" element
        // with the text "dnd", which activityOf turns back into the same pair. For Other, the
        // description itself is the text when there is one.
        if (asOther(type))
            xmlNewTextChild(
                activities, rpid, x("other"),
                x(type == PresenceActivity::Other && !description.empty() ? description.c_str() : name.c_str()));
        else
            xmlNewChild(activities, rpid, x(name.c_str()), nullptr);
    }

    xmlChar *buffer = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &buffer, &size, "UTF-8", 1);
    // The buffer stays null when serialising fails, and the result is then an empty string.
    std::string text =
        buffer ? std::string(reinterpret_cast<const char *>(buffer), static_cast<std::size_t>(size)) : "";
    xmlFree(buffer);
    // Frees the nodes and namespaces made above as well, since they belong to the document.
    xmlFreeDoc(doc);
    return text;
}

std::shared_ptr<PresenceModel> readPidf(const std::string &text) {
    // release gives up the automatic clean-up, so the returns after the null check must free the
    // tree.
    xmlDocPtr doc = text::readPeerXml(text).release();
    if (!doc)
        return nullptr;
    const xmlNode *root = xmlDocGetRootElement(doc);
    if (!is(root, PidfNs, "presence")) {
        xmlFreeDoc(doc);
        return nullptr;
    }
    auto model = std::make_shared<PresenceModel>();
    // Closed is the starting point, so a document without a basic status reads as closed.
    model->setBasicStatus(PresenceModel::Closed);
    auto service = model->getNthService(0);
    bool open = false;
    for (const xmlNode *child = root->children; child; child = child->next) {
        if (is(child, PidfNs, "note")) {
            // Notes of the whole document and notes of a tuple end up in the same service.
            service->addNote(noteOf(child));
        } else if (is(child, PidfNs, "tuple")) {
            for (const xmlNode *item = child->children; item; item = item->next) {
                if (is(item, PidfNs, "note"))
                    service->addNote(noteOf(item));
                else if (is(item, PidfNs, "status"))
                    for (const xmlNode *basic = item->children; basic; basic = basic->next)
                        if (is(basic, PidfNs, "basic"))
                            open = open || textOf(basic) == "open";
            }
        } else if (is(child, DataModelNs, "person") && !model->getActivity()) {
            // Reached while the model has no activity yet: a person whose activity was not
            // recognised does not keep a later one from supplying it.
            for (const xmlNode *item = child->children; item; item = item->next)
                if (is(item, RpidNs, "activities"))
                    if (auto activity = activityOf(item))
                        model->setActivity(activity->getType(), activity->getDescription());
        }
    }
    // One open tuple is enough: closed, open, closed reads as open.
    if (open)
        model->setBasicStatus(PresenceModel::Open);
    xmlFreeDoc(doc);
    return model;
}

} // namespace parlovox::presence
