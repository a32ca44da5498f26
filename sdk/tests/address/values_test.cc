/*
 * Covers four small pieces that carry call and signalling data: the error record, the string
 * dictionary, the header list and the mapping from a SIP status to a Reason. The tests are
 * independent of one another and need no network or running call. Most of what they fix is
 * behaviour at the edges: absent names, repeated names, differing letter case and refused input.
 */
#include <gtest/gtest.h>

#include <parlovox/dictionary.hh>
#include <parlovox/error_info.hh>
#include <parlovox/factory.hh>
#include <parlovox/headers.hh>

#include <list>
#include <string>

#include "address/sip_reason.hh"

using parlovox::Dictionary;
using parlovox::ErrorInfo;
using parlovox::Factory;
using parlovox::Headers;
using parlovox::Reason;
using parlovox::address::reasonFromSipStatus;

TEST(ErrorInfo, keepsWhatWasSet) {
    const auto info = Factory::get()->createErrorInfo();
    ASSERT_TRUE(info);
    // Two calls must not hand out the same object, or details set for one error would show up in
    // another.
    EXPECT_NE(info, Factory::get()->createErrorInfo());
    // Before set() is called, the record reads as no error: None, 0 and an empty protocol.
    EXPECT_EQ(info->getReason(), Reason::None);
    EXPECT_EQ(info->getProtocolCode(), 0);
    EXPECT_EQ(info->getProtocol(), "");

    info->set("SIP", Reason::Declined, 603, "Decline", "");
    EXPECT_EQ(info->getProtocol(), "SIP");
    EXPECT_EQ(info->getReason(), Reason::Declined);
    EXPECT_EQ(info->getProtocolCode(), 603);
    EXPECT_EQ(info->getPhrase(), "Decline");
    EXPECT_EQ(info->getWarnings(), "");
}

TEST(Dictionary, keepsKeysInFirstSetOrder) {
    Dictionary dictionary;
    dictionary.setString("username", "taken");
    dictionary.setString("password", "too short");
    // Setting a key again replaces its value but keeps its place, so username stays ahead of
    // password.
    dictionary.setString("username", "invalid");
    EXPECT_EQ(dictionary.getKeys(), (std::list<std::string>{"username", "password"}));
    EXPECT_EQ(dictionary.getString("username"), "invalid");
    // An absent key reads as an empty string, so only hasKey can tell it from a key set to "".
    EXPECT_EQ(dictionary.getString("email"), "");
    EXPECT_TRUE(dictionary.hasKey("password"));
    // Keys are case-sensitive here, unlike the header names in the next test.
    EXPECT_FALSE(dictionary.hasKey("Password"));
}

TEST(Headers, findsFieldsIgnoringNameCase) {
    Headers headers;
    // addHeader returns 0 when the field is taken and -1 when it is refused.
    EXPECT_EQ(headers.addHeader("Subject", "first"), 0);
    EXPECT_EQ(headers.addHeader("X-Custom", "value"), 0);
    // The same name in other letters adds a second value to the field instead of replacing the
    // first. getHeader then gives the first value, getHeaderValues both in order, and the name is
    // listed once, spelled as it was first added.
    EXPECT_EQ(headers.addHeader("subject", "second"), 0);
    EXPECT_EQ(headers.getHeader("SUBJECT"), "first");
    EXPECT_EQ(headers.getHeaderValues("Subject"), (std::list<std::string>{"first", "second"}));
    EXPECT_EQ(headers.getHeaderNames(), (std::list<std::string>{"Subject", "X-Custom"}));
    EXPECT_EQ(headers.getHeader("Absent"), "");
    EXPECT_FALSE(headers.hasHeader("Absent"));

    // Removal ignores case as well and takes out every value of the name, both "first" and
    // "second"; other fields stay.
    headers.removeHeader("SUBJECT");
    EXPECT_FALSE(headers.hasHeader("Subject"));
    EXPECT_EQ(headers.getHeader("x-custom"), "value");
}

TEST(Headers, refusesInjectedLinesAndBadNames) {
    Headers headers;
    // A line break inside a value would start a new header line once the message is written out,
    // so the whole value is refused.
    EXPECT_EQ(headers.addHeader("Subject", "hi\r\nX-Injected: 1"), -1);
    // The explicit length of 3 keeps the NUL and the b behind it; without it the string would be
    // just "a".
    EXPECT_EQ(headers.addHeader("Subject", std::string("a\0b", 3)), -1);
    // A space, a colon or an empty text cannot form a header name, as the colon is what ends the
    // name on the line.
    EXPECT_EQ(headers.addHeader("Bad Name", "x"), -1);
    EXPECT_EQ(headers.addHeader("Bad:Name", "x"), -1);
    EXPECT_EQ(headers.addHeader("", "x"), -1);
    // A refused call leaves nothing behind, not even the name Subject, which is valid in itself.
    EXPECT_TRUE(headers.getHeaderNames().empty());
}

TEST(SipReason, mapsFinalStatusesToReasons) {
    struct Case {
        int status;
        const char *phrase;
        // Value of the SIP Reason header, empty when there is none.
        const char *reasonHeader;
        Reason expected;
    };
    // The values -1 and 0 are not SIP statuses and stand for a failed transport and a missing
    // answer. The phrase can change the result for one status and not for another: "Do Not
    // Disturb" turns 480 into DoNotDisturb but leaves 603 at Declined. For 486 the text in the
    // Reason header does the same, written there with other capitals. Statuses without a Reason of
    // their own, such as 302 and 500, give Unknown, and 180 and 200 give None.
    const Case cases[] = {
        {-1, "", "", Reason::IOError},
        {0, "", "", Reason::NoResponse},
        {180, "Ringing", "", Reason::None},
        {200, "OK", "", Reason::None},
        {301, "Moved Permanently", "", Reason::MovedPermanently},
        {302, "Moved Temporarily", "", Reason::Unknown},
        {401, "Unauthorized", "", Reason::Unauthorized},
        {403, "Forbidden", "", Reason::Forbidden},
        {404, "Not Found", "", Reason::NotFound},
        {407, "Proxy Authentication Required", "", Reason::Unauthorized},
        {408, "Request Timeout", "", Reason::NotAnswered},
        {410, "Gone", "", Reason::Gone},
        {412, "Conditional Request Failed", "", Reason::ConditionalRequestFailed},
        {415, "Unsupported Media Type", "", Reason::UnsupportedContent},
        {422, "Session Interval Too Small", "", Reason::SessionIntervalTooSmall},
        {480, "Temporarily Unavailable", "", Reason::TemporarilyUnavailable},
        {480, "Do Not Disturb", "", Reason::DoNotDisturb},
        {484, "Address Incomplete", "", Reason::AddressIncomplete},
        {486, "Busy Here", "", Reason::Busy},
        {486, "Busy Here", "SIP;cause=486;text=\"Do not disturb\"", Reason::DoNotDisturb},
        {488, "Not Acceptable Here", "", Reason::NotAcceptable},
        {489, "Bad Event", "", Reason::BadEvent},
        {500, "Server Internal Error", "", Reason::Unknown},
        {501, "Not Implemented", "", Reason::NotImplemented},
        {502, "Bad Gateway", "", Reason::BadGateway},
        {503, "Service Unavailable", "", Reason::IOError},
        {504, "Server Time-out", "", Reason::ServerTimeout},
        {600, "Busy Everywhere", "", Reason::Busy},
        {603, "Decline", "", Reason::Declined},
        {603, "Do Not Disturb", "", Reason::Declined},
        {606, "Not Acceptable", "", Reason::NotAcceptable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.phrase);
        EXPECT_EQ(reasonFromSipStatus(c.status, c.phrase, c.reasonHeader), c.expected);
    }
}
