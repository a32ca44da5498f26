/*
 * Checks how addresses compare, strictly with equal and loosely with weakEqual, and how changing
 * one affects its printed form. The comparison tests run tables of text pairs in both directions,
 * as neither method may depend on which side it is called on. The setter tests read the outcome
 * back through the getters and the printed text. A refused change must return -1 and leave the
 * address as it was.
 */
#include <gtest/gtest.h>

#include <parlovox/address.hh>
#include <parlovox/factory.hh>

#include <string>

using parlovox::Address;
using parlovox::Factory;
using parlovox::TransportType;

namespace {

// Reports a text that doesn't parse but still returns the null pointer, since ASSERT can't be used
// in a function with a result. The table loops therefore check again before they use it.
std::shared_ptr<Address> addressOf(const std::string &text) {
    auto address = Factory::get()->createAddress(text);
    EXPECT_TRUE(address) << text;
    return address;
}

// Shared by both comparison tables; expected holds for either order of the two texts.
struct PairCase {
    const char *first;
    const char *second;
    bool expected;
};

} // namespace

// The examples of RFC 3261 section 19.1.4, and a few of ours.
TEST(AddressCompare, equalFollowsSipUriComparisonRules) {
    // Host, parameter names and parameter values ignore case; user and header values don't. A
    // parameter on one side only is ignored, unless it is one like transport or user, whose
    // absence counts as a difference. Headers must match on both sides in any order, and a written
    // port 5060 differs from none. So equality isn't transitive: security=on and security=off both
    // equal the bare address but not each other, which makes it unfit for grouping or keys.
    const PairCase cases[] = {
        {"sip:%61lice@atlanta.com;transport=TCP", "sip:alice@AtLanTa.CoM;Transport=tcp", true},
        {"sip:carol@chicago.com", "sip:carol@chicago.com;newparam=5", true},
        {"sip:carol@chicago.com", "sip:carol@chicago.com;security=on", true},
        {"sip:carol@chicago.com;newparam=5", "sip:carol@chicago.com;security=on", true},
        {"sip:biloxi.com;transport=tcp;method=REGISTER?to=sip:bob%40biloxi.com",
         "sip:biloxi.com;method=REGISTER;transport=tcp?to=sip:bob%40biloxi.com", true},
        {"sip:alice@atlanta.com?subject=project%20x&priority=urgent",
         "sip:alice@atlanta.com?priority=urgent&subject=project%20x", true},
        {"\"Alice\" <sip:alice@atlanta.com>", "sip:alice@atlanta.com", true},
        {"sip:a@[2001:db8::1]", "sip:a@[2001:DB8:0::1]", true},
        {"tel:+1-201-555-0123", "tel:+12015550123", true},
        // A repeated parameter (which RFC 3261 forbids but peers send) counts once, by its first value.
        {"sip:a@b.example;x=1;x=2", "sip:a@b.example;x=1;x=2", true},
        {"sip:a@b.example;x=1;x=2", "sip:a@b.example;x=1", true},
        {"tel:+1-201;x=1;x=2", "tel:+1201;x=1;x=2", true},
        {"SIP:ALICE@AtLanTa.CoM;Transport=udp", "sip:alice@AtLanTa.CoM;Transport=UDP", false},
        {"sip:bob@biloxi.com", "sip:bob@biloxi.com:5060", false},
        {"sip:bob@biloxi.com", "sip:bob@biloxi.com;transport=udp", false},
        {"sip:bob@biloxi.com", "sip:bob@biloxi.com:6000;transport=tcp", false},
        {"sip:carol@chicago.com", "sip:carol@chicago.com?Subject=next%20meeting", false},
        {"sip:bob@phone21.boxesbybob.com", "sip:bob@192.0.2.4", false},
        {"sip:carol@chicago.com;security=on", "sip:carol@chicago.com;security=off", false},
        {"sip:carol@chicago.com;user=phone", "sip:carol@chicago.com", false},
        {"sip:alice@atlanta.com", "sips:alice@atlanta.com", false},
        {"sip:alice:one@atlanta.com", "sip:alice:two@atlanta.com", false},
        {"sip:alice@atlanta.com?subject=a", "sip:alice@atlanta.com?subject=A", false},
        {"sip:a@b.example;x=1;x=2", "sip:a@b.example;x=2", false},
    };
    for (const PairCase &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " | " + c.second);
        const auto first = addressOf(c.first);
        const auto second = addressOf(c.second);
        // Stops at a text that didn't parse, because the next lines dereference both pointers.
        ASSERT_TRUE(first && second);
        // Both directions, because a check that walks only the left side's parameters would miss
        // one that only the right side has.
        EXPECT_EQ(first->equal(second), c.expected);
        EXPECT_EQ(second->equal(first), c.expected);
    }
}

TEST(AddressCompare, weakEqualLooksAtUserHostAndPortOnly) {
    // A port that is the default of its own scheme counts as no port: 5061 under sips matches an
    // address without one, while 5061 under sip does not. Scheme, display name, parameters and
    // headers play no part. The user keeps its case, the host doesn't, and IPv6 hosts match by
    // value rather than spelling. In tel numbers the hyphens are ignored.
    const PairCase cases[] = {
        {"sip:alice@example.org", "sips:alice@EXAMPLE.org", true},
        {"sip:alice@example.org", "sip:alice@example.org:5060", true},
        {"sips:alice@example.org:5061", "sip:alice@example.org", true},
        {"\"A\" <sip:alice@example.org;transport=tcp>", "sip:alice@example.org?subject=x", true},
        {"sip:alice@[::1]", "sip:alice@[0:0::1]:5060", true},
        {"tel:+1-201-555-0123", "tel:+12015550123", true},
        // A repeated parameter (which RFC 3261 forbids but peers send) counts once, by its first value.
        {"sip:a@b.example;x=1;x=2", "sip:a@b.example;x=1;x=2", true},
        {"sip:a@b.example;x=1;x=2", "sip:a@b.example;x=1", true},
        {"tel:+1-201;x=1;x=2", "tel:+1201;x=1;x=2", true},
        {"sip:alice@example.org:5070", "sip:alice@example.org", false},
        {"sip:alice@example.org:5061", "sip:alice@example.org", false},
        {"sip:Alice@example.org", "sip:alice@example.org", false},
        {"sip:alice@example.org", "sip:bob@example.org", false},
        {"sip:alice@example.org", "sip:alice@example.net", false},
        {"sip:example.org", "sip:alice@example.org", false},
    };
    for (const PairCase &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " | " + c.second);
        const auto first = addressOf(c.first);
        const auto second = addressOf(c.second);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->weakEqual(second), c.expected);
        EXPECT_EQ(second->weakEqual(first), c.expected);
    }
    const auto alice = addressOf("sip:alice@example.org");
    // A null argument is an ordinary unequal answer for both methods, not an error.
    EXPECT_FALSE(alice->weakEqual(nullptr));
    EXPECT_FALSE(alice->equal(nullptr));
}

// Parameters go both inside the brackets (transport, gr) and behind them (tag). Scheme, display
// name, user and port stay.
TEST(AddressCompare, cleanDropsParametersAndHeadersOnly) {
    const auto address = addressOf("\"Alice\" <sips:alice@example.org:5061;transport=tcp;gr=x?subject=hi>;tag=42");
    address->clean();
    EXPECT_EQ(address->asString(), "\"Alice\" <sips:alice@example.org:5061>");
    EXPECT_EQ(address->asStringUriOnly(), "sips:alice@example.org:5061");
    EXPECT_EQ(address->getHeader("subject"), "");
    // Udp is what an address without a transport parameter reports, even a sips one, so this shows
    // that transport=tcp is gone.
    EXPECT_EQ(address->getTransport(), TransportType::Udp);
}

// The copy is changed in two ways, and the original must still print its old text; shared parts
// underneath would show up here.
TEST(AddressCompare, cloneIsIndependent) {
    const auto original = addressOf("Alice <sip:alice@example.org;transport=tcp>");
    const auto copy = original->clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->asString(), original->asString());
    EXPECT_TRUE(copy->equal(original));
    EXPECT_EQ(copy->setUsername("bob"), 0);
    copy->clean();
    EXPECT_EQ(original->asString(), "Alice <sip:alice@example.org;transport=tcp>");
    EXPECT_EQ(copy->asString(), "Alice <sip:bob@example.org>");
}

TEST(AddressSetters, displayNamesAreQuotedWhenNeededAndReadBack) {
    struct Case {
        std::string name;
        std::string printed;
    };
    // Plain words stay bare, even several with spaces between. Quotes, backslashes, angle
    // brackets, separators, tabs and non-ASCII bytes force quoting, and within the quotes a quote
    // or backslash gets a backslash in front. An empty name drops the brackets as well.
    const Case cases[] = {
        {"Bob", "Bob <sip:bob@example.org>"},
        {"Bob Smith", "Bob Smith <sip:bob@example.org>"},
        {"Bob \"B\" Smith", "\"Bob \\\"B\\\" Smith\" <sip:bob@example.org>"},
        {"back\\slash", "\"back\\\\slash\" <sip:bob@example.org>"},
        {"<sip:evil@example.net>", "\"<sip:evil@example.net>\" <sip:bob@example.org>"},
        {"a;b,c", "\"a;b,c\" <sip:bob@example.org>"},
        {"\xE5\xBC\xA0\xE4\xB8\x89", "\"\xE5\xBC\xA0\xE4\xB8\x89\" <sip:bob@example.org>"},
        {"tab\there", "\"tab\there\" <sip:bob@example.org>"},
        {"", "sip:bob@example.org"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto address = addressOf("sip:bob@example.org");
        ASSERT_EQ(address->setDisplayName(c.name), 0);
        EXPECT_EQ(address->getDisplayName(), c.name);
        EXPECT_EQ(address->asString(), c.printed);
        // The printed text must parse back to the same name, which catches escaping that is added
        // on output but not removed on input, or the reverse.
        const auto again = Factory::get()->createAddress(address->asString());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->getDisplayName(), c.name);
        EXPECT_EQ(again->asString(), c.printed);
    }
}

TEST(AddressSetters, refuseWhatCannotBeCarried) {
    const auto address = addressOf("\"Alice\" <sip:alice@example.org>");
    // A line break would end the header the name is printed in and turn the rest into a header of
    // its own.
    EXPECT_EQ(address->setDisplayName("Alice\r\nX-Injected: 1"), -1);
    // The length is passed because a string built from the bare literal would stop at the NUL
    // after "Al".
    EXPECT_EQ(address->setDisplayName(std::string("Al\0ice", 6)), -1);
    // The first byte of a two-byte UTF-8 sequence with nothing after it.
    EXPECT_EQ(address->setDisplayName("\xC3"), -1);
    EXPECT_EQ(address->setUsername("ali\nce"), -1);
    EXPECT_EQ(address->setDomain("exa mple.org"), -1);
    // The port has its own setter, so a domain that carries one is refused rather than split.
    EXPECT_EQ(address->setDomain("example.org:5060"), -1);
    EXPECT_EQ(address->setDomain("[::1"), -1);
    EXPECT_EQ(address->setDomain("zz::1"), -1);
    // The two values just outside the accepted range; 0 is allowed and removes the port.
    EXPECT_EQ(address->setPort(-1), -1);
    EXPECT_EQ(address->setPort(65536), -1);
    EXPECT_EQ(address->setTransport(static_cast<TransportType>(9)), -1);
    EXPECT_EQ(address->setUriParam("", "x"), -1);
    EXPECT_EQ(address->setUriParam("p", "a\r\nb"), -1);
    EXPECT_EQ(address->setHeader("Subject", "hi\r\nX-Injected: 1"), -1);
    EXPECT_EQ(address->setHeader("", "x"), -1);
    // One check after the whole series: if a refused setter had changed something first, it would
    // show here.
    EXPECT_EQ(address->asString(), "\"Alice\" <sip:alice@example.org>");

    // A tel URI has no host, port or transport to set, and its user part has to be a phone number.
    const auto tel = addressOf("tel:+12015550123");
    EXPECT_EQ(tel->setDomain("example.org"), -1);
    EXPECT_EQ(tel->setTransport(TransportType::Tcp), -1);
    EXPECT_EQ(tel->setUsername("alice"), -1);
    EXPECT_EQ(tel->setPort(5060), -1);
    EXPECT_EQ(tel->asString(), "tel:+12015550123");
}

// The steps build on each other: every expected text contains the changes made before it, so their
// order matters.
TEST(AddressSetters, changeEachPartOfTheUri) {
    const auto address = addressOf("sip:alice@example.org");
    // Setters take plain text and escape it on output: the space becomes %20 and the '@' %40,
    // which would otherwise end the user part.
    EXPECT_EQ(address->setUsername("j doe@home"), 0);
    EXPECT_EQ(address->asStringUriOnly(), "sip:j%20doe%40home@example.org");
    // An IPv6 domain may be given with or without brackets, as the later "::1" shows. getDomain
    // returns it without them and the printed URI puts them back.
    EXPECT_EQ(address->setDomain("[2001:db8::2]"), 0);
    EXPECT_EQ(address->getDomain(), "2001:db8::2");
    EXPECT_EQ(address->setPort(5070), 0);
    EXPECT_EQ(address->setTransport(TransportType::Tls), 0);
    EXPECT_EQ(address->asStringUriOnly(), "sip:j%20doe%40home@[2001:db8::2]:5070;transport=tls");
    EXPECT_EQ(address->getTransport(), TransportType::Tls);
    // Replaces the earlier transport=tls instead of adding a second transport parameter.
    EXPECT_EQ(address->setTransport(TransportType::Tcp), 0);
    // An empty value prints as the bare name, without '='.
    EXPECT_EQ(address->setUriParam("lr", ""), 0);
    // The '&' has to become %26, since a bare one would start another header.
    EXPECT_EQ(address->setHeader("Subject", "a&b c"), 0);
    EXPECT_EQ(address->asStringUriOnly(), "sip:j%20doe%40home@[2001:db8::2]:5070;transport=tcp;lr?Subject=a%26b%20c");
    EXPECT_EQ(address->getHeader("subject"), "a&b c");
    // Udp and port 0 are the defaults, so setting them removes transport and port from the text.
    EXPECT_EQ(address->setTransport(TransportType::Udp), 0);
    EXPECT_EQ(address->setPort(0), 0);
    // Names are matched without regard to case, though they were set as "lr" and "Subject".
    address->removeUriParam("LR");
    address->removeHeader("SUBJECT");
    EXPECT_EQ(address->setDomain("::1"), 0);
    EXPECT_EQ(address->asStringUriOnly(), "sip:j%20doe%40home@[::1]");
    EXPECT_EQ(address->getTransport(), TransportType::Udp);

    const auto roundTrip = Factory::get()->createAddress(address->asString());
    ASSERT_TRUE(roundTrip);
    EXPECT_EQ(roundTrip->getUsername(), "j doe@home");
}

// A bare name is sent as "name@to.remove" and its domain then cleared, leaving "sip:name".
TEST(AddressSetters, emptyDomainLeavesTheUserAlone) {
    const auto address = addressOf("sip:alice@to.remove");
    // The one refusal-free way to an incomplete address: it still prints, but isValid turns false.
    EXPECT_EQ(address->setDomain(""), 0);
    EXPECT_EQ(address->getDomain(), "");
    EXPECT_FALSE(address->isValid());
    EXPECT_EQ(address->asString(), "sip:alice");
}
