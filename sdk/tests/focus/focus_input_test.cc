/*
 * Sends a table of bad SIP requests to a focus server running in the test's own process and checks
 * the status each one gets. Every case first builds the same scene, one running conference and one
 * that has ended, so that a row can aim at either, at the factory or at an address that belongs to
 * no conference. A single wait loop steps the server and both controllers by turns, and whatever a
 * case waits for has to go through it. The row's fields decide who sends, by which method and
 * whether inside a session, and that in turn decides which of the controller's two answer lookups
 * is read.
 */
#include <gtest/gtest.h>

#include <thread>

#include "focus/focus_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;

// What a request of the bad-input table is sent to.
enum class Target { Factory, Conference, EndedConference, UnknownConference };
// Refer disregards the row's target, content type and body: it goes inside a session that the
// stranger opens with the running conference.
enum class Method { Invite, Subscribe, Info, Refer };

// Rows fill this by position, so the order of the fields matters, and a row that sets a late field
// must spell out those before it. The tail 403, true, "conference", true, true reads as expected,
// stranger, event, inSession, member.
struct BadInput {
    const char *name;
    Method method;
    Target target;
    std::string contentType;
    std::string body;
    // A final status: the controller records nothing below 200, so a provisional answer neither
    // ends the wait nor gets compared.
    int expected;
    // Sent by someone who is not the conference's admin.
    bool stranger = false;
    // Only Subscribe reads it; other rows name it just to reach the fields behind it.
    std::string event = "conference";
    // An INFO of the organiser goes inside his session with the focus, unless this is false.
    bool inSession = true;
    // The stranger, invited, first joins the conference, and asks inside his own session.
    bool member = false;
};

// Holds no state: each case makes its own server and controllers, so no conference carries over
// from one row to the next.
class FocusBadInputTest : public ::testing::TestWithParam<BadInput> {};

// Each bad request gets its answer, and the focus goes on serving: a new conference can still be made.
TEST_P(FocusBadInputTest, isAnsweredAndTheFocusGoesOn) {
    const auto &c = GetParam();
    focus::FocusSettings settings;
    std::string error;
    auto server = focus::FocusServer::create(settings, error);
    ASSERT_TRUE(server) << error;
    FocusController organiser("<sip:organiser@127.0.0.1>");
    FocusController stranger("<sip:stranger@127.0.0.1>");
    // Steps all three peers until the condition holds or ten seconds pass. A controller left out
    // of the loop would not process its answers, and the wait would run to its deadline.
    const auto drive = [&](const std::function<bool()> &condition) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            server->step(0ms);
            organiser.step();
            stranger.step();
            std::this_thread::sleep_for(2ms);
        }
        // Asked once more, so a condition that came true during the last round still counts.
        return condition();
    };

    // A running conference, and one that ended. A member who is no admin is among the invitees of the first.
    const std::string strangerIdentity = c.member ? stranger.becomeReachable("stranger") : std::string();
    // becomeReachable has already changed the stranger's From to the very address listed here, so
    // his later INVITE comes from an invited user. The boundary in the content type must equal the
    // one creationBody is given. Without a member the conference starts from a bare offer and
    // invites nobody.
    auto running = c.member ? organiser.invite(server->audioVideoFactoryUri(), "multipart/mixed;boundary=b",
                                               creationBody({strangerIdentity}, "b"))
                            : organiser.invite(server->audioVideoFactoryUri(), "application/sdp", silentOffer(9));
    auto ended = organiser.invite(server->audioVideoFactoryUri(), "application/sdp", silentOffer(11));
    // The same 2xx that sets the answer also fills in focusContact, which returns an empty string
    // before that.
    ASSERT_TRUE(drive([&] { return organiser.answer(running) == 200 && organiser.answer(ended) == 200; }));
    const std::string runningUri = organiser.focusContact(running);
    const std::string endedUri = organiser.focusContact(ended);
    organiser.bye(ended);
    // The count falls from 2 to 1 once the focus has handled the BYE. Without this wait, a request
    // to endedUri could arrive while that conference is still running.
    ASSERT_TRUE(drive([&] { return server->conferenceCount() == 1; }));

    std::string target;
    switch (c.target) {
    case Target::Factory:
        target = server->audioVideoFactoryUri();
        break;
    case Target::Conference:
        target = runningUri;
        break;
    case Target::EndedConference:
        target = endedUri;
        break;
    case Target::UnknownConference:
        // Keeps the shape of a real address but replaces the three characters before the @:
        // sip:abcdef@host becomes sip:abczzz@host. It needs an @ with at least three characters
        // ahead of it.
        target = runningUri.substr(0, runningUri.find('@') - 3) + "zzz" + runningUri.substr(runningUri.find('@'));
        break;
    }
    // Refer and a member's Info bypass this choice and use the stranger directly.
    auto &sender = c.stranger ? stranger : organiser;
    // Stays null when the request travels inside a session, which is how the check after the
    // switch knows where to look for the answer.
    nua_handle_t *request = nullptr;
    // The session an INFO went in, when it went in one.
    nua_handle_t *session = nullptr;
    switch (c.method) {
    case Method::Invite:
        request = sender.invite(target, c.contentType, c.body);
        break;
    case Method::Subscribe:
        request = sender.subscribe(target, c.event);
        break;
    case Method::Refer:
        // A REFER sent by referIn needs an established session, so the stranger joins first; the
        // row sets member to have him invited, and his INVITE must get 200 before the REFER goes
        // out.
        session = stranger.invite(runningUri, "application/sdp", silentOffer(17));
        ASSERT_TRUE(drive([&] { return stranger.answer(session) == 200; }));
        stranger.referIn(session, "sip:anyone@127.0.0.1:9");
        break;
    case Method::Info:
        // An INFO takes one of three ways: a member's goes in a session he opens now, the
        // organiser's in the one that created the conference, and the rest on a new handle outside
        // any session.
        if (c.member) {
            session = stranger.invite(runningUri, "application/sdp", silentOffer(17));
            ASSERT_TRUE(drive([&] { return stranger.answer(session) == 200; }));
            stranger.infoIn(session, c.contentType, c.body);
        } else if (c.inSession && !c.stranger && c.target == Target::Conference) {
            session = running;
            // The running handle already holds the 200 of its INVITE. infoIn keeps the INFO's
            // status in a separate map and clears it first, so that 200 cannot pass for the answer
            // awaited here.
            organiser.infoIn(running, c.contentType, c.body);
        } else {
            request = sender.info(target, c.contentType, c.body);
        }
        break;
    }
    if (request) {
        ASSERT_TRUE(drive([&] { return sender.answer(request).has_value(); }));
        EXPECT_EQ(sender.answer(request), c.expected);
    } else {
        ASSERT_TRUE(drive([&] { return sender.infoAnswer(session).has_value(); }));
        EXPECT_EQ(sender.infoAnswer(session), c.expected);
    }

    auto another = organiser.invite(server->audioVideoFactoryUri(), "application/sdp", silentOffer(13));
    ASSERT_TRUE(drive([&] { return organiser.answer(another).has_value(); }));
    EXPECT_EQ(organiser.answer(another), 200);
    // The running conference and the new one: the bad request neither ended the first nor left an
    // extra one behind.
    EXPECT_EQ(server->conferenceCount(), 2u);
}

const std::string InfoType(focus::ConferenceInfoType);
// Well formed, so the rows that send it expect a refusal for who asks or where: 403 for a wrong
// sender or an INFO outside the session, 404 at an unknown address.
const std::string Removal = "<conference-info xmlns=\"urn:ietf:params:xml:ns:conference-info\" "
                            "entity=\"sip:conf@h\" state=\"partial\" version=\"1\"><users>"
                            "<user entity=\"sip:organiser@127.0.0.1\" state=\"deleted\"/></users></conference-info>";
// The organiser sends this one inside his own session, so the expected 400 concerns the user
// named, not the right to ask.
const std::string NobodyRemoval = "<conference-info xmlns=\"urn:ietf:params:xml:ns:conference-info\" "
                                  "entity=\"sip:conf@h\" state=\"partial\" version=\"1\"><users>"
                                  "<user entity=\"sip:nobody@127.0.0.1\" state=\"deleted\"/></users>"
                                  "</conference-info>";

// Some rows fix an order of checks: the same malformed document gets 400 from the organiser but
// 403 from a stranger or a plain member, so the right to ask is settled before the body is judged.
// Others separate near neighbours, such as 410 for an ended conference and 404 for an unknown one.
// The last argument turns each row's name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FocusBadInputTest,
    ::testing::Values(
        BadInput{"malformedConferenceInfo", Method::Info, Target::Conference, InfoType, "<conference-info", 400},
        BadInput{"conferenceInfoOfAnotherKind", Method::Info, Target::Conference, InfoType,
                 "<conference-info entity=\"sip:c@h\"/>", 400},
        BadInput{"requestInPlainText", Method::Info, Target::Conference, "text/plain", "remove bob", 415},
        BadInput{"removalByAStranger", Method::Info, Target::Conference, InfoType, Removal, 403, true},
        BadInput{"removalByAMemberWhoIsNoAdmin", Method::Info, Target::Conference, InfoType, Removal, 403, true,
                 "conference", true, true},
        BadInput{"removalOutsideTheAdminsSession", Method::Info, Target::Conference, InfoType, Removal, 403, false,
                 "conference", false},
        BadInput{"malformedRequestOfAStranger", Method::Info, Target::Conference, InfoType, "<conference-info", 403,
                 true},
        BadInput{"malformedRequestOfAMemberWhoIsNoAdmin", Method::Info, Target::Conference, InfoType,
                 "<conference-info", 403, true, "conference", true, true},
        BadInput{"referByAMemberWhoIsNoAdmin", Method::Refer, Target::Conference, "", "", 403, true, "conference", true,
                 true},
        BadInput{"subscriptionOfAStranger", Method::Subscribe, Target::Conference, "", "", 403, true},
        BadInput{"joiningWithoutInvitation", Method::Invite, Target::Conference, "application/sdp", silentOffer(15),
                 403, true},
        BadInput{"removalOfSomeoneAbsent", Method::Info, Target::Conference, InfoType, NobodyRemoval, 400},
        BadInput{"requestToAnUnknownConference", Method::Info, Target::UnknownConference, InfoType, Removal, 404},
        BadInput{"subscribeToAnUnknownConference", Method::Subscribe, Target::UnknownConference, "", "", 404},
        BadInput{"subscribeToAnotherEvent", Method::Subscribe, Target::Conference, "", "", 489, false, "presence"},
        BadInput{"inviteToAnEndedConference", Method::Invite, Target::EndedConference, "application/sdp",
                 silentOffer(15), 410},
        BadInput{"inviteToAnUnknownConference", Method::Invite, Target::UnknownConference, "application/sdp",
                 silentOffer(15), 404},
        BadInput{"inviteWithoutACodecWeHave", Method::Invite, Target::Conference, "application/sdp",
                 silentOffer(15, "18", "a=rtpmap:18 G729/8000\r\n"), 488},
        BadInput{"factoryInviteWithABrokenList", Method::Invite, Target::Factory, "multipart/mixed;boundary=b",
                 "--b\r\nContent-Type: application/sdp\r\n\r\n" + silentOffer(15) +
                     "\r\n--b\r\nContent-Type: application/resource-lists+xml\r\n\r\n<resource-lists\r\n--b--\r\n",
                 400},
        BadInput{"factoryInviteWithABrokenMultipart", Method::Invite, Target::Factory, "multipart/mixed;boundary=b",
                 "no parts at all", 400},
        BadInput{"meetingWithABrokenCalendar", Method::Invite, Target::Factory, "text/calendar",
                 "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:no end\r\n", 400}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
