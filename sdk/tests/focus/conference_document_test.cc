/*
 * Checks that conference state survives being written and read back, that malformed documents are
 * refused, and that versioned changes are merged into a held state. One sample document feeds both
 * the round trip and the change test, which uses it as the starting state and then applies further
 * changes in order. A table of broken texts drives the refusal cases. The last test covers the
 * bodies that carry such data in a session: multipart joining and splitting, and the resource list
 * of invitees.
 */
#include <gtest/gtest.h>

#include "focus/conference_document.hh"
#include "focus/session_body.hh"

namespace parlovox::test {
namespace {

using focus::ConferenceDocument;

// Version 7 and alice's endpoint address are relied on by the change test, which counts on from 7
// and addresses that endpoint by the same string.
ConferenceDocument sample() {
    ConferenceDocument document;
    document.entity = "sip:conf-1@127.0.0.1:5070";
    document.version = 7;
    // Angle brackets, an ampersand and accented letters, like the quotes in the display text
    // below, come back intact only if writer and reader agree on escaping and encoding.
    document.subject = "Réunion <équipe> & co";
    document.confUris = std::vector<focus::ConferenceUri>{{"sip:chat-2@127.0.0.1:5070", "chat"}};
    focus::UserEntry user;
    user.entity = "sip:alice@example.org";
    user.displayText = "Alice \"A\"";
    user.roles = std::vector<std::string>{"admin"};
    focus::EndpointEntry endpoint;
    endpoint.entity = "sip:alice@127.0.0.1:40000;transport=udp";
    endpoint.status = "connected";
    endpoint.joiningTime = 1797000000;
    endpoint.speaking = true;
    endpoint.muted = false;
    // The first stream has an empty label and no source id, the second fills both. 4000000000 is
    // above the signed 32-bit maximum of 2147483647 but fits in 32 unsigned bits, so a signed
    // conversion would show up.
    endpoint.media = std::vector<focus::MediaEntry>{{"1", "audio", "", "sendrecv", "main", std::nullopt},
                                                    {"2", "video", "alice-cam", "sendonly", "slides", 4000000000u}};
    user.endpoints.push_back(endpoint);
    document.users.push_back(user);
    document.activeSpeaker = endpoint.entity;
    return document;
}

TEST(ConferenceDocumentTest, roundTripKeepsEveryField) {
    const auto written = focus::writeConferenceDocument(sample());
    const auto read = focus::readConferenceDocument(written);
    // Stops here on a failed read, since the lines below dereference the result; the written text
    // is printed to show what was refused.
    ASSERT_TRUE(read) << written;
    const auto expected = sample();
    EXPECT_EQ(read->entity, expected.entity);
    EXPECT_EQ(read->version, 7u);
    EXPECT_EQ(read->subject, expected.subject);
    EXPECT_EQ(focus::conferenceUriFor(*read, "chat"), "sip:chat-2@127.0.0.1:5070");
    // A purpose the document doesn't list gives an empty string.
    EXPECT_EQ(focus::conferenceUriFor(*read, "participation"), "");
    ASSERT_EQ(read->users.size(), 1u);
    const auto &user = read->users.front();
    EXPECT_EQ(user.displayText, expected.users.front().displayText);
    EXPECT_TRUE(user.hasRole("admin"));
    ASSERT_EQ(user.endpoints.size(), 1u);
    const auto &endpoint = user.endpoints.front();
    EXPECT_EQ(endpoint.entity, expected.users.front().endpoints.front().entity);
    EXPECT_EQ(endpoint.status, "connected");
    EXPECT_EQ(endpoint.joiningTime, 1797000000);
    EXPECT_EQ(endpoint.speaking, true);
    EXPECT_EQ(endpoint.muted, false);
    ASSERT_TRUE(endpoint.media);
    ASSERT_EQ(endpoint.media->size(), 2u);
    EXPECT_EQ((*endpoint.media)[1].label, "alice-cam");
    EXPECT_EQ((*endpoint.media)[1].content, "slides");
    // An absent source id has to come back as absent, not as zero.
    EXPECT_EQ((*endpoint.media)[0].srcId, std::nullopt);
    EXPECT_EQ((*endpoint.media)[1].srcId, 4000000000u);
    EXPECT_EQ(read->activeSpeaker, endpoint.entity);
}

struct Malformed {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char *name;
    const char *text;
};

class MalformedDocumentTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedDocumentTest, isRefused) {
    EXPECT_FALSE(focus::readConferenceDocument(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedDocumentTest,
    ::testing::Values(
        Malformed{"empty", ""}, Malformed{"notXml", "conference-info entity=x"},
        Malformed{"unclosed", "<conference-info xmlns=\"urn:ietf:params:xml:ns:conference-info\" entity=\"sip:c@h\">"},
        Malformed{"otherRoot", "<presence xmlns=\"urn:ietf:params:xml:ns:pidf\" entity=\"sip:c@h\"/>"},
        Malformed{"noNamespace", "<conference-info entity=\"sip:c@h\" version=\"1\"/>"},
        Malformed{"noEntity", "<conference-info xmlns=\"urn:ietf:params:xml:ns:conference-info\" version=\"1\"/>"},
        Malformed{"badVersion", "<conference-info xmlns=\"urn:ietf:params:xml:ns:conference-info\" entity=\"sip:c@h\" "
                                "version=\"-3\"/>"},
        Malformed{"badState", "<conference-info xmlns=\"urn:ietf:params:xml:ns:conference-info\" entity=\"sip:c@h\" "
                              "state=\"broken\"/>"},
        Malformed{"userWithoutEntity", "<conference-info xmlns=\"urn:ietf:params:xml:ns:conference-info\" "
                                       "entity=\"sip:c@h\"><users><user/></users></conference-info>"},
        Malformed{"badJoiningTime",
                  "<conference-info xmlns=\"urn:ietf:params:xml:ns:conference-info\" entity=\"sip:c@h\"><users>"
                  "<user entity=\"sip:a@h\"><endpoint entity=\"sip:a@d\"><joining-info><when>yesterday</when>"
                  "</joining-info></endpoint></user></users></conference-info>"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ConferenceDocumentTest, partialChangesFollowTheVersions) {
    ConferenceDocument state;
    // The full document is taken at version 7 by an empty state, while the partial changes below
    // have to follow the held version.
    ASSERT_TRUE(focus::applyConferenceChange(state, sample()));

    ConferenceDocument change;
    change.entity = state.entity;
    change.state = "partial";
    change.version = 8;
    focus::UserEntry bob;
    bob.entity = "sip:bob@example.org";
    bob.endpoints.push_back({});
    bob.endpoints.back().entity = "sip:bob@127.0.0.1:40002";
    bob.endpoints.back().status = "dialing-out";
    // Bob isn't in the state yet, so his entry is added after alice's and she stays at index 0 for
    // the checks below.
    change.users.push_back(bob);
    focus::UserEntry alice;
    alice.entity = "sip:alice@example.org";
    // Partial at the user level keeps her roles, and partial at the endpoint level keeps the
    // status; only speaking is set, so only that changes.
    alice.state = "partial";
    focus::EndpointEntry quiet;
    quiet.entity = "sip:alice@127.0.0.1:40000;transport=udp";
    quiet.state = "partial";
    quiet.speaking = false;
    alice.endpoints.push_back(quiet);
    change.users.push_back(alice);
    ASSERT_TRUE(focus::applyConferenceChange(state, change));
    ASSERT_EQ(state.users.size(), 2u);
    // A partial endpoint changes only what it names.
    EXPECT_EQ(state.users[0].endpoints[0].speaking, false);
    EXPECT_EQ(state.users[0].endpoints[0].status, "connected");
    EXPECT_TRUE(state.users[0].hasRole("admin"));

    // A lost notification leaves the state as it was.
    change.version = 10;
    // With the users cleared, the subject is the one content change left, and it would reveal a
    // refused change that was applied in part. The state holds version 8, so 10 means that 9 was
    // missed.
    change.users = {};
    change.subject = "lost";
    EXPECT_FALSE(focus::applyConferenceChange(state, change));
    EXPECT_EQ(state.version, 8u);
    EXPECT_NE(state.subject, "lost");

    ConferenceDocument gone;
    gone.state = "partial";
    // The refused change didn't advance the held version, so 9 is still the next one after 8.
    gone.version = 9;
    focus::UserEntry deleted;
    deleted.entity = "sip:bob@example.org";
    // A deletion needs just the user's entity to find the entry; bob goes and alice remains.
    deleted.state = "deleted";
    gone.users.push_back(deleted);
    ASSERT_TRUE(focus::applyConferenceChange(state, gone));
    ASSERT_EQ(state.users.size(), 1u);
    EXPECT_EQ(state.users[0].entity, "sip:alice@example.org");
}

TEST(SessionBodyTest, multipartAndResourceListRoundTrip) {
    // Carol's address has a URI parameter, which must survive the trip through the list as part of
    // the address.
    const std::vector<std::string> invitees{"sip:bob@example.org", "sip:carol@example.org;transport=tcp"};
    const std::string body = focus::joinMultipart(
        {{"application/sdp", "v=0\r\n"}, {std::string(focus::ResourceListType), focus::writeResourceList(invitees)}},
        "b0undary");
    const auto parts = focus::splitMultipart(body, "b0undary");
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[0].contentType, "application/sdp");
    // The body's own line ending is kept, apart from the line break that the multipart format puts
    // before the next boundary.
    EXPECT_EQ((*parts)[0].body, "v=0\r\n");
    EXPECT_EQ(focus::readResourceList((*parts)[1].body), invitees);

    // A boundary that never occurs in the body is a failure, not an empty list of parts.
    EXPECT_FALSE(focus::splitMultipart(body, "other"));
    EXPECT_FALSE(focus::splitMultipart("--b\r\nContent-Type: text/plain\r\nno empty line", "b"));
    EXPECT_FALSE(focus::readResourceList("<list/>"));
}

} // namespace
} // namespace parlovox::test
