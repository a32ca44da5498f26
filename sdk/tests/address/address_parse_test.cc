/*
 * Checks what the address parser accepts, what it refuses and how an accepted text prints again.
 * Accepted texts are compared field by field and as printed; refused ones must give a null
 * pointer. One test cuts and thins out valid texts to check that printing settles after one pass.
 * The last covers the separate form used for From and To, which quotes names more strictly than
 * asString does.
 */
#include <gtest/gtest.h>

#include <parlovox/address.hh>
#include <parlovox/factory.hh>

#include <string>

#include "address/address_impl.hh"

using parlovox::Address;
using parlovox::Factory;
using parlovox::TransportType;

namespace {

// Returns null for refused text without reporting a failure, since many tests here expect just
// that.
std::shared_ptr<Address> parse(const std::string &text) {
    return Factory::get()->createAddress(text);
}

} // namespace

TEST(AddressParse, readsFieldsAndPrintsThemBack) {
    // A port of 0 means that none was written. asString includes the display name and the
    // parameters behind the brackets; uriOnly leaves both out.
    struct Case {
        std::string text;
        std::string scheme;
        std::string displayName;
        std::string username;
        std::string domain;
        int port;
        TransportType transport;
        std::string asString;
        std::string uriOnly;
    };
    // Printing normalises some parts and keeps others. The scheme becomes lower case, the host
    // keeps its letters, %61 turns into a plain "a" and %c3 into %C3. Names keep the quoting they
    // came with, but non-ASCII ones gain quotes. Brackets are dropped when no name and no outer
    // parameter needs them. An unsupported transport such as sctp reads as Udp yet stays in the
    // text, and a password prints but isn't part of the username.
    const Case cases[] = {
        {"sip:alice@example.org", "sip", "", "alice", "example.org", 0, TransportType::Udp, "sip:alice@example.org",
         "sip:alice@example.org"},
        {"sips:bob@Example.ORG:5061", "sips", "", "bob", "Example.ORG", 5061, TransportType::Udp,
         "sips:bob@Example.ORG:5061", "sips:bob@Example.ORG:5061"},
        {"SIP:Alice@Example.org", "sip", "", "Alice", "Example.org", 0, TransportType::Udp, "sip:Alice@Example.org",
         "sip:Alice@Example.org"},
        {"\"Alice Smith\" <sip:alice@example.org>", "sip", "Alice Smith", "alice", "example.org", 0, TransportType::Udp,
         "\"Alice Smith\" <sip:alice@example.org>", "sip:alice@example.org"},
        {"Alice <sip:alice@example.org;transport=tcp>", "sip", "Alice", "alice", "example.org", 0, TransportType::Tcp,
         "Alice <sip:alice@example.org;transport=tcp>", "sip:alice@example.org;transport=tcp"},
        {"\"Zo\xC3\xAB \\\"Z\\\" \\\\ \xC3\x9Cnal\" <sip:zoe@example.org>", "sip", "Zo\xC3\xAB \"Z\" \\ \xC3\x9Cnal",
         "zoe", "example.org", 0, TransportType::Udp, "\"Zo\xC3\xAB \\\"Z\\\" \\\\ \xC3\x9Cnal\" <sip:zoe@example.org>",
         "sip:zoe@example.org"},
        {"Zo\xC3\xAB <sip:zoe@example.org>", "sip", "Zo\xC3\xAB", "zoe", "example.org", 0, TransportType::Udp,
         "\"Zo\xC3\xAB\" <sip:zoe@example.org>", "sip:zoe@example.org"},
        {"<sip:carol@example.org>", "sip", "", "carol", "example.org", 0, TransportType::Udp, "sip:carol@example.org",
         "sip:carol@example.org"},
        {"\"\" <sip:carol@example.org>", "sip", "", "carol", "example.org", 0, TransportType::Udp,
         "sip:carol@example.org", "sip:carol@example.org"},
        {"\"Alice\"<sip:alice@example.org>;tag=1928301774", "sip", "Alice", "alice", "example.org", 0,
         TransportType::Udp, "\"Alice\" <sip:alice@example.org>;tag=1928301774", "sip:alice@example.org"},
        {"sip:alice@[2001:db8::1]:5070;transport=TLS", "sip", "", "alice", "2001:db8::1", 5070, TransportType::Tls,
         "sip:alice@[2001:db8::1]:5070;transport=TLS", "sip:alice@[2001:db8::1]:5070;transport=TLS"},
        {"sip:[::1]", "sip", "", "", "::1", 0, TransportType::Udp, "sip:[::1]", "sip:[::1]"},
        {"sip:alice@192.0.2.4:5060;transport=dtls", "sip", "", "alice", "192.0.2.4", 5060, TransportType::Dtls,
         "sip:alice@192.0.2.4:5060;transport=dtls", "sip:alice@192.0.2.4:5060;transport=dtls"},
        {"sip:example.org", "sip", "", "", "example.org", 0, TransportType::Udp, "sip:example.org", "sip:example.org"},
        {"sip:%61lice%20b@example.org", "sip", "", "alice b", "example.org", 0, TransportType::Udp,
         "sip:alice%20b@example.org", "sip:alice%20b@example.org"},
        {"sip:j%c3%bcrgen@example.org", "sip", "", "j\xC3\xBCrgen", "example.org", 0, TransportType::Udp,
         "sip:j%C3%BCrgen@example.org", "sip:j%C3%BCrgen@example.org"},
        {"sip:+1-212-555-1212;postd=pp22@example.com;user=phone", "sip", "", "+1-212-555-1212;postd=pp22",
         "example.com", 0, TransportType::Udp, "sip:+1-212-555-1212;postd=pp22@example.com;user=phone",
         "sip:+1-212-555-1212;postd=pp22@example.com;user=phone"},
        {"sip:alice:secret@example.org", "sip", "", "alice", "example.org", 0, TransportType::Udp,
         "sip:alice:secret@example.org", "sip:alice:secret@example.org"},
        {"sip:alice@example.org;lr;maddr=239.255.255.1;ttl=15", "sip", "", "alice", "example.org", 0,
         TransportType::Udp, "sip:alice@example.org;lr;maddr=239.255.255.1;ttl=15",
         "sip:alice@example.org;lr;maddr=239.255.255.1;ttl=15"},
        {"sips:alice@example.org?subject=project%20x&priority=urgent", "sips", "", "alice", "example.org", 0,
         TransportType::Udp, "sips:alice@example.org?subject=project%20x&priority=urgent",
         "sips:alice@example.org?subject=project%20x&priority=urgent"},
        {"sip:example.org;transport=sctp", "sip", "", "", "example.org", 0, TransportType::Udp,
         "sip:example.org;transport=sctp", "sip:example.org;transport=sctp"},
        {"  \t<sip:alice@example.org>  ", "sip", "", "alice", "example.org", 0, TransportType::Udp,
         "sip:alice@example.org", "sip:alice@example.org"},
        {"tel:+1-201-555-0123", "tel", "", "+1-201-555-0123", "", 0, TransportType::Udp, "tel:+1-201-555-0123",
         "tel:+1-201-555-0123"},
        {"\"Desk\" <tel:7042;phone-context=example.com>", "tel", "Desk", "7042", "", 0, TransportType::Udp,
         "\"Desk\" <tel:7042;phone-context=example.com>", "tel:7042;phone-context=example.com"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto address = parse(c.text);
        // Ends the test at a text that was refused, before the getters dereference null.
        ASSERT_TRUE(address);
        EXPECT_TRUE(address->isValid());
        EXPECT_EQ(address->getScheme(), c.scheme);
        EXPECT_EQ(address->getDisplayName(), c.displayName);
        EXPECT_EQ(address->getUsername(), c.username);
        EXPECT_EQ(address->getDomain(), c.domain);
        EXPECT_EQ(address->getPort(), c.port);
        EXPECT_EQ(address->getTransport(), c.transport);
        EXPECT_EQ(address->asString(), c.asString);
        EXPECT_EQ(address->asStringUriOnly(), c.uriOnly);
    }
}

TEST(AddressParse, decodesUriHeadersAndParameters) {
    const auto address = parse("sip:atlanta.com;method=REGISTER;lr?to=alice%40atlanta.com&Subject=Hi%20there&x=");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->getHeader("to"), "alice@atlanta.com");
    EXPECT_EQ(address->getHeader("subject"), "Hi there");
    // An empty header and a missing one both read as an empty string, so getHeader can't tell them
    // apart. For parameters hasUriParam can, as lr and maddr show below.
    EXPECT_EQ(address->getHeader("x"), "");
    EXPECT_EQ(address->getHeader("absent"), "");
    // Parameter names are found regardless of case; the value keeps its own.
    EXPECT_EQ(address->getUriParam("METHOD"), "REGISTER");
    EXPECT_TRUE(address->hasUriParam("lr"));
    EXPECT_EQ(address->getUriParam("lr"), "");
    EXPECT_FALSE(address->hasUriParam("maddr"));
    // The order of parameters and headers survives, the '@' in the value is escaped again, and the
    // empty header keeps its '='.
    EXPECT_EQ(address->asStringUriOnly(),
              "sip:atlanta.com;method=REGISTER;lr?to=alice%40atlanta.com&Subject=Hi%20there&x=");

    // The value itself ends in '=' signs: a header is split at its first '=' only, and the others
    // must come back unescaped for the link to print unchanged.
    const std::string linkText = "sip:bob@example.org?method=bye&sip-address=c2lwOmJvYkBleGFtcGxlLm9yZw==";
    const auto link = parse(linkText);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->asStringUriOnly(), linkText);
    EXPECT_EQ(link->getHeader("method"), "bye");
    EXPECT_EQ(link->getHeader("sip-address"), "c2lwOmJvYkBleGFtcGxlLm9yZw==");
}

TEST(AddressParse, refusesMalformedAndHostileText) {
    // Grouped roughly by cause: missing scheme or host, bad ports and IPv6 forms, broken escapes,
    // empty parameters and headers, unbalanced quotes and brackets, malformed tel numbers. The
    // control characters come both raw and escaped, because %0D%0A would turn into a real line
    // break once decoded. The two strings with a NUL pass their length, 22 and 32, or they would
    // end there. The last group holds bytes that aren't valid UTF-8, among them an encoded
    // surrogate, and a control character inside quotes.
    const std::string cases[] = {
        "",
        "   ",
        "alice",
        "alice@example.org",
        "http://example.org",
        "mailto:alice@example.org",
        "sip:",
        "sip:@example.org",
        "sip:alice@",
        "sip:alice@exa mple.org",
        "sip:alice@example.org:0",
        "sip:alice@example.org:65536",
        "sip:alice@example.org:12ab",
        "sip:alice@example.org:",
        "sip:alice@[::1",
        "sip:alice@[zz::1]",
        "sip:alice@::1",
        "sip:alice@[::1]x",
        "sip:al%ice@example.org",
        "sip:alice%4@example.org",
        "sip:alice@example.org%",
        "sip:a b@example.org",
        "sip:alice@example.org;=x",
        "sip:alice@example.org;;lr",
        "sip:alice@example.org?subject",
        "sip:alice@example.org?",
        "sip:alice@example.org?=x",
        "sip:alice@example.org?x=1@2",
        "\"Alice <sip:alice@example.org>",
        "\"Alice\" sip:alice@example.org",
        "\"Alice\\",
        "Alice <sip:alice@example.org",
        "Alice sip:alice@example.org>",
        "<sip:alice@example.org> trailing",
        "<sip:alice@example.org>;",
        "<sip:alice@example.org>;tag=\"open",
        "<alice@example.org>",
        "Al\"ice <sip:alice@example.org>",
        "Smith, John <sip:john@example.org>",
        "sip:alice@example.org?to=<sip:x@y>",
        "<>",
        "tel:",
        "tel:+12+3",
        "tel:+1 201",
        "tel:+1201?subject=x",
        std::string("sip:al\0ice@example.org", 22),
        std::string("\"Al\0ice\" <sip:alice@example.org>", 32),
        "sip:alice%00@example.org",
        "\"Alice\r\nX-Injected: 1\" <sip:alice@example.org>",
        "Alice\n <sip:alice@example.org>",
        "sip:alice@example.org\r\nX-Injected: 1",
        "sip:alice@example.org?Subject=x%0D%0AX-Injected:%201",
        "sip:alice@example.org;p=%0A",
        "sip:alice%0D@example.org",
        "\"\xFF\xFE\" <sip:alice@example.org>",
        "\"\xED\xA0\x80\" <sip:alice@example.org>",
        "\"tab\x01\" <sip:alice@example.org>",
    };
    for (const std::string &text : cases) {
        // PrintToString escapes control characters and NUL, so the trace shows which text was
        // meant.
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_FALSE(parse(text));
    }
}

TEST(AddressParse, refusesHugeTextButTakesLongValidOnes) {
    // The length limit lies between the two user parts tried here: 20000 characters are refused,
    // 8000 are taken.
    EXPECT_FALSE(parse("sip:" + std::string(20000, 'a') + "@example.org"));
    // A mebibyte of opening quotes or brackets has to be turned down without exhausting stack or
    // time.
    EXPECT_FALSE(parse(std::string(1 << 20, '"')));
    EXPECT_FALSE(parse("<" + std::string(1 << 20, '<')));

    const std::string longUser(8000, 'u');
    const auto address = parse("sip:" + longUser + "@example.org");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->getUsername(), longUser);

    // Repeated parameters are kept as written, 3000 of them in about 6000 characters, and printing
    // neither merges nor reorders them.
    std::string manyParams = "sip:alice@example.org";
    for (int i = 0; i < 3000; ++i)
        manyParams += ";p";
    const auto withParams = parse(manyParams);
    ASSERT_TRUE(withParams);
    EXPECT_EQ(withParams->asString(), manyParams);
}

// Whatever is cut from a valid address, parsing never fails loudly, and what does parse prints to a text that
// reads back to the same print, with no raw control character in it.
TEST(AddressParse, printedFormIsStableForEveryTruncationAndDeletion) {
    const std::string seeds[] = {
        "\"Zo\xC3\xAB \\\"Z\\\"\" <sips:zo%20e:pw@[2001:db8::1]:5061;transport=tcp;lr?subject=a%26b&x=y>;tag=9",
        "Alice <sip:+1-212-555-1212;postd=pp22@example.com;user=phone?method=bye>",
        "tel:+1-201-555-0123;phone-context=example.com",
    };
    // Counts the variants that parse, for the check at the end.
    int parsed = 0;
    for (const std::string &seed : seeds) {
        std::vector<std::string> variants;
        // A seed of n characters gives n + 1 prefixes, from the empty text to the whole seed, and
        // n texts with one character missing. The check on i leaves out the deletion at the end,
        // where there is nothing to remove.
        for (std::size_t i = 0; i <= seed.size(); ++i) {
            variants.push_back(seed.substr(0, i));
            if (i < seed.size())
                variants.push_back(seed.substr(0, i) + seed.substr(i + 1));
        }
        for (const std::string &text : variants) {
            SCOPED_TRACE(testing::PrintToString(text));
            const auto address = parse(text);
            // A refusal is a fine outcome for a damaged text; the rules below apply to what was
            // accepted.
            if (!address)
                continue;
            ++parsed;
            const std::string printed = address->asString();
            // The length of 3 is needed to get the NUL into the search set.
            EXPECT_EQ(printed.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
            const auto again = parse(printed);
            ASSERT_TRUE(again) << printed;
            // Compared with the first print, not with the input, because the first pass may
            // normalise the text. From then on it must stay the same.
            EXPECT_EQ(again->asString(), printed);
            // The same print isn't enough: the address read back must also compare equal and carry
            // the same name, so nothing was lost while printing.
            EXPECT_TRUE(again->equal(address));
            EXPECT_EQ(again->getDisplayName(), address->getDisplayName());
        }
    }
    // Keeps the test from passing when nearly every variant is refused and the loop has checked
    // next to nothing.
    EXPECT_GT(parsed, 20);
}

// What goes into From and To: a display name is always a quoted string, with its quotes and backslashes escaped.
TEST(AddressParse, headerTextQuotesEveryDisplayName) {
    // The first row shows the difference from asString, which would leave Alice Newcomer without
    // quotes. A name that was already quoted isn't escaped a second time. In the last row the
    // brackets stay although there is no name, since without them expires=5 would read as a
    // parameter of the URI.
    const struct {
        const char *text;
        const char *header;
    } cases[] = {
        {"Alice Newcomer <sip:alice@example.org>", "\"Alice Newcomer\" <sip:alice@example.org>"},
        {"\"Alice\" <sip:alice@example.org>;tag=1", "\"Alice\" <sip:alice@example.org>;tag=1"},
        {"\"Ann \\\"Nan\\\" O\\\\Neil\" <sip:ann@example.org>", "\"Ann \\\"Nan\\\" O\\\\Neil\" <sip:ann@example.org>"},
        {"sip:bob@example.org;transport=tcp", "sip:bob@example.org;transport=tcp"},
        {"<sip:bob@example.org>;expires=5", "<sip:bob@example.org>;expires=5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto address = parse(c.text);
        ASSERT_TRUE(address);
        EXPECT_EQ(parlovox::address::headerText(*address), c.header);
    }
    // Set in code rather than parsed, the name is quoted all the same.
    const auto address = parse("sip:carol@example.org");
    // The name holds a full stop and spaces and was never parsed, so the quotes can't be left over
    // from an input text.
    ASSERT_EQ(address->setDisplayName("Carol Q. Public"), 0);
    EXPECT_EQ(parlovox::address::headerText(*address), "\"Carol Q. Public\" <sip:carol@example.org>");
}
