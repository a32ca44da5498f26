/*
 * Checks that XML from peers is refused once it declares an entity, first on readPeerXml itself
 * and then through the readers of chat, presence, CardDAV, conference and configuration documents.
 * The two helpers build a small document that would grow enormously if its entities were expanded.
 * Each reader gets its sample twice, plain and with that document type in front, so a refusal can
 * be put down to the declarations.
 */
#include "text/peer_xml.hh"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "carddav/dav_xml.hh"
#include "chat/file_transfer_info.hh"
#include "chat/imdn.hh"
#include "chat/is_composing.hh"
#include "config/xml_fragment.hh"
#include "focus/conference_document.hh"
#include "focus/session_body.hh"
#include "presence/pidf.hh"

namespace parlovox::text {
namespace {

// Entities from a long literal text and few references, well within libxml2's own limits: a reader that
// substitutes them, or expands them when it reads a node's content, turns each reference to b into 50,000 bytes.
std::string growingDoctype(const std::string &root) {
    std::string doctype = "<!DOCTYPE " + root + " [<!ENTITY a \"" + std::string(5000, 'a') + "\">";
    // The references to a stay unexpanded inside the value of b, so the declaration costs 40 bytes
    // here and its full size only when b is used.
    doctype += "<!ENTITY b \"";
    for (int i = 0; i < 10; ++i)
        doctype += "&a;";
    doctype += "\">";
    return doctype + "]>";
}

// With 200 references of 50,000 bytes each, a document of about 6,000 bytes would expand to
// 10,000,000.
std::string references(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "&b;";
    return text;
}

struct DocumentCase {
    const char *name;
    std::string xml;
    // Whether readPeerXml must return a document rather than null.
    bool kept;
};

TEST(PeerXml, keepsPlainDocumentsAndRefusesEveryEntityDeclaration) {
    // A declaration is enough for refusal, used or not and of whatever kind. A document type
    // without entities passes, as do the predefined entities and character references, which need
    // no declaration.
    const DocumentCase cases[] = {
        {"plain", "<a><b>text</b></a>", true},
        {"predefined entities and character references", "<a t=\"&quot;\">&lt;&amp;&#233;&#x1F600;</a>", true},
        {"doctype without entities", "<!DOCTYPE a [<!ELEMENT a (#PCDATA)>]><a>x</a>", true},
        {"internal entity", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false},
        {"declared but never used", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>x</a>", false},
        {"growing entities", growingDoctype("a") + "<a>" + references(200) + "</a>", false},
        {"external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><a>&e;</a>", false},
        {"parameter entity", "<!DOCTYPE a [<!ENTITY % p \"<!ENTITY e 'x'>\"> %p;]><a>&e;</a>", false},
        {"unparsed entity", "<!DOCTYPE a [<!NOTATION n SYSTEM \"n\"><!ENTITY e SYSTEM \"f\" NDATA n>]><a/>", false},
        {"undeclared entity", "<a>&e;</a>", false},
        {"external subset", "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/a.dtd\"><a>x</a>", true},
        {"not well-formed", "<a><b></a>", false},
        {"empty", "", false},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        const auto doc = readPeerXml(each.xml);
        EXPECT_EQ(doc != nullptr, each.kept);
        // An external subset may be named, but it must not be fetched: the document is kept with
        // no subset attached.
        if (doc) {
            EXPECT_EQ(doc->extSubset, nullptr) << "never loaded";
        }
    }
}

TEST(PeerXml, refusesDocumentsLargerThanTheBound) {
    const std::string xml = "<a>" + std::string(1000, 'x') + "</a>";
    // The bound is inclusive: the 1,007 bytes pass a bound of 1,007 and fail one of 1,006.
    EXPECT_TRUE(readPeerXml(xml, xml.size()));
    EXPECT_FALSE(readPeerXml(xml, xml.size() - 1));
    // Without a bound of its own the call still has a limit: this text is seven bytes longer than
    // LongestPeerXml.
    EXPECT_FALSE(readPeerXml("<a>" + std::string(LongestPeerXml, 'x') + "</a>"));
}

struct ReaderCase {
    const char *name;
    // The name for the document type, the same as the sample's root element.
    const char *root;
    // A document of the reader's kind, "X" where the entities go.
    std::string xml;
    // Turns the reader's own sign of success, be it an optional, a pointer or a non-empty list,
    // into one bool.
    std::function<bool(const std::string &)> reads;
};

// Every reader of what peers and servers send goes through the safe parser: the document it takes as it stands
// is refused once it declares entities.
TEST(PeerXml, everyReaderOfPeerDocumentsRefusesEntities) {
    const ReaderCase readers[] = {
        {"file transfer", "file",
         R"(<file xmlns="urn:gsma:params:xml:ns:rcs:rcs:fthttp"><file-info type="file"><file-size>1</file-size>)"
         R"(<file-name>X</file-name><content-type>text/plain</content-type><data url="https://h/f"/></file-info></file>)",
         [](const std::string &xml) { return chat::readFileTransferInfo(xml).has_value(); }},
        {"delivery notice", "imdn",
         R"(<imdn xmlns="urn:ietf:params:xml:ns:imdn"><message-id>X</message-id>)"
         R"(<delivery-notification><status><delivered/></status></delivery-notification></imdn>)",
         [](const std::string &xml) { return chat::readImdn(xml).has_value(); }},
        {"is-composing", "isComposing",
         R"(<isComposing xmlns="urn:ietf:params:xml:ns:im-iscomposing"><state>active</state><contenttype>X)"
         R"(</contenttype></isComposing>)",
         [](const std::string &xml) { return chat::readIsComposing(xml).has_value(); }},
        {"presence", "presence",
         R"(<presence xmlns="urn:ietf:params:xml:ns:pidf" entity="sip:a@b"><note>X</note>)"
         R"(</presence>)",
         [](const std::string &xml) { return presence::readPidf(xml) != nullptr; }},
        {"DAV multistatus", "multistatus",
         R"(<multistatus xmlns="DAV:"><response><href>X</href></response></multistatus>)",
         [](const std::string &xml) { return !carddav::parseMultistatus(xml).empty(); }},
        {"conference information", "conference-info",
         R"(<conference-info xmlns="urn:ietf:params:xml:ns:conference-info" entity="sip:c@b" state="full" version="1">)"
         R"(<conference-description><subject>X</subject></conference-description></conference-info>)",
         [](const std::string &xml) { return focus::readConferenceDocument(xml).has_value(); }},
        {"resource list", "resource-lists",
         R"(<resource-lists xmlns="urn:ietf:params:xml:ns:resource-lists"><list><entry uri="sip:a@b">)"
         R"(<display-name>X</display-name></entry></list></resource-lists>)",
         [](const std::string &xml) { return focus::readResourceList(xml).has_value(); }},
        {"configuration fragment", "config",
         R"(<config><section name="s"><entry name="k">X</entry></section></config>)",
         [](const std::string &xml) { return config::readXmlFragmentText(xml).has_value(); }},
    };
    for (const auto &each : readers) {
        SCOPED_TRACE(each.name);
        std::string plain = each.xml;
        // Only the first capital X is replaced, so a sample must have none before its placeholder.
        // A sample with none at all makes replace throw.
        plain.replace(plain.find('X'), 1, "x");
        // The control: if the plain sample were already refused, the refusal below would prove
        // nothing.
        ASSERT_TRUE(each.reads(plain));

        std::string growing = growingDoctype(each.root) + each.xml;
        // The search starts from the document type, which holds no capital X, so it still finds
        // the sample's placeholder.
        growing.replace(growing.find('X'), 1, references(200));
        EXPECT_FALSE(each.reads(growing));
    }
}

} // namespace
} // namespace parlovox::text
