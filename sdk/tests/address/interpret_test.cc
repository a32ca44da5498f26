/*
 * Pins down how text typed by a user turns into a SIP address, or into none. Each test sets up an
 * InterpretDefaults and sends its cases through check, which calls interpretUrl and compares the
 * printed address. The defaults give, in order, the domain for input without a host, the calling
 * code for national numbers, and whether the plus is written as a dialling prefix.
 */
#include <gtest/gtest.h>

#include <string>

#include "address/interpret.hh"

using parlovox::address::InterpretDefaults;
using parlovox::address::interpretUrl;

namespace {

struct Case {
    std::string text;
    std::string expected; // asString, or "" for no address
};

// An empty expected text means that interpretUrl must return nothing. A failed ASSERT_TRUE leaves
// only this function, so the caller's loop goes on with its next case.
void check(const Case &c, const InterpretDefaults &defaults, bool applyPrefix) {
    // PrintToString escapes control characters, which keeps the cases with line breaks or a NUL
    // readable in a failure message.
    SCOPED_TRACE(testing::PrintToString(c.text));
    const auto address = interpretUrl(c.text, defaults, applyPrefix);
    if (c.expected.empty()) {
        // The streamed part is evaluated only when the check fails, and then address is set, so
        // the dereference never meets an empty result.
        EXPECT_FALSE(address) << address->asString();
        return;
    }
    ASSERT_TRUE(address);
    EXPECT_EQ(address->asString(), c.expected);
}

} // namespace

TEST(InterpretUrl, completesUserInputWithTheDefaultDomain) {
    const InterpretDefaults defaults{"example.org", "", false};
    const Case cases[] = {
        {"sip:bob@example.net", "sip:bob@example.net"},
        {"SIPS:bob@example.net:5061", "sips:bob@example.net:5061"},
        {"<sip:bob@example.net>", "sip:bob@example.net"},
        {"\"Bob\" <sip:bob@example.net>", "\"Bob\" <sip:bob@example.net>"},
        {"Bob <sip:bob@example.net>", "Bob <sip:bob@example.net>"},
        {"sip:bob", "sip:bob"},
        {"bob", "sip:bob@example.org"},
        {"  alice\t", "sip:alice@example.org"},
        {"alice.smith_2", "sip:alice.smith_2@example.org"},
        {"john doe", "sip:john%20doe@example.org"},
        {"j\xC3\xBCrgen", "sip:j%C3%BCrgen@example.org"},
        {"1+2", "sip:1+2@example.org"},
        {"*21#", "sip:*21%23@example.org"},
        {"bob@example.net", "sip:bob@example.net"},
        {"bob@example.net:5070;transport=tcp", "sip:bob@example.net:5070;transport=tcp"},
        {"bob@[2001:db8::1]", "sip:bob@[2001:db8::1]"},
        {"john doe@example.net", "sip:john%20doe@example.net"},
        {"me@home@example.net", "sip:me%40home@example.net"},
        {"+33 6 12-34.56 (78)", "sip:+33612345678@example.org;user=phone"},
        {"0612345678", "sip:0612345678@example.org;user=phone"},
        {"42", "sip:42@example.org;user=phone"},
        {"tel:+1-201-555-0123", "sip:+12015550123@example.org;user=phone"},
        {"", ""},
        {"   ", ""},
        {"sip:", ""},
        {"sip:bob@", ""},
        {"bob@", ""},
        {"@example.net", ""},
        {"bob@exa mple.net", ""},
        {"\"Bob <sip:bob@example.net>", ""},
        {"mailto:bob@example.net", ""},
        {"http://example.net/call", ""},
        {"tel:abc", ""},
        {"bob\r\nX-Injected: 1", ""},
        {std::string("bo\0b", 4), ""},
        {"+", ""},
        {"()-", ""},
        {std::string(20000, 'a'), ""},
    };
    for (const Case &c : cases)
        check(c, defaults, false);
}

TEST(InterpretUrl, needsADefaultDomainForBareNamesAndNumbers) {
    // Without a default domain, bare names and numbers give no address, while input that brings
    // its own host is unaffected.
    const InterpretDefaults none;
    const Case cases[] = {
        {"bob", ""},
        {"0612345678", ""},
        {"bob@example.net", "sip:bob@example.net"},
        {"sip:bob@example.net", "sip:bob@example.net"},
    };
    for (const Case &c : cases)
        check(c, none, false);

    // The default domain may carry a port, which then shows up in the address.
    const InterpretDefaults withPort{"example.org:5070", "", false};
    check({"bob", "sip:bob@example.org:5070"}, withPort, false);
    // A default that is no valid host gives no address rather than a malformed one.
    const InterpretDefaults broken{"not a host", "", false};
    check({"bob", ""}, broken, false);
}

TEST(InterpretUrl, appliesTheInternationalPrefixOnlyWhenAsked) {
    // Having a calling code in the defaults is not enough: with applyPrefix false, the number
    // keeps its national 0.
    const InterpretDefaults france{"example.org", "33", false};
    check({"06 12 34 56 78", "sip:0612345678@example.org;user=phone"}, france, false);
    check({"06 12 34 56 78", "sip:+33612345678@example.org;user=phone"}, france, true);
    // A number that already starts with a plus keeps its own country, here 44, and a name is not
    // touched by the prefix.
    check({"+44 20 7946 0000", "sip:+442079460000@example.org;user=phone"}, france, true);
    check({"bob", "sip:bob@example.org"}, france, true);

    const InterpretDefaults escaped{"example.org", "33", true};
    // With the third default set, the plus of +33612345678 becomes 00, giving 0033612345678.
    check({"06 12 34 56 78", "sip:0033612345678@example.org;user=phone"}, escaped, true);
}
