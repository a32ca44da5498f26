/*
 * Follows scheduled meetings from alice's engine to the conference server and into the stores of
 * bob and carol, with real engines and a local proxy. Most tests place a draft with place(), send
 * it with invite(), and step everything with drive() until the other side shows the result.
 * invite() waits on the watcher that place() created, so it must come after it and use the
 * scheduler it returned. The parameterised suites then send calendars that must be refused or
 * understood differently, either to bob as a chat message or to the server as a request.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/conference_scheduler.hh>
#include <parlovox/content.hh>
#include <parlovox/participant_info.hh>

#include "focus/focus_test_support.hh"
#include "meeting/conference_info_impl.hh"
#include "meeting/icalendar.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using SchedulerState = ConferenceScheduler::State;

// Records the states in order, so a test can compare the whole path of one placement, and how the
// last round of invitations ended.
struct SchedulerWatcher final : ConferenceSchedulerListener {
    void onStateChanged(const std::shared_ptr<ConferenceScheduler> &, ConferenceScheduler::State state) override {
        states.push_back(state);
    }
    void onInvitationsSent(const std::shared_ptr<ConferenceScheduler> &,
                           const std::list<std::shared_ptr<Address>> &failedInvitees) override {
        sent = true;
        // The list describes the latest round, so failures of an earlier one must not stay in it.
        failed.clear();
        for (const auto &address : failedInvitees)
            failed.push_back(address->asStringUriOnly());
    }
    std::vector<ConferenceScheduler::State> states;
    bool sent = false;
    std::vector<std::string> failed;
};

// Counts messages and meeting reports separately: a calendar that changes nothing still raises
// messages, while received stays as it was.
struct InfoWatcher final : CoreListener {
    void onConferenceInfoReceived(const std::shared_ptr<Core> &,
                                  const std::shared_ptr<const ConferenceInfo> &info) override {
        received.push_back(info);
    }
    void onMessageReceived(const std::shared_ptr<Core> &, const std::shared_ptr<ChatRoom> &,
                           const std::shared_ptr<ChatMessage> &message) override {
        ++messages;
        lastMessage = message;
    }
    std::vector<std::shared_ptr<const ConferenceInfo>> received;
    int messages = 0;
    std::shared_ptr<ChatMessage> lastMessage;
};

struct AccountWatcher final : AccountListener {
    void onConferenceInformationUpdated(const std::shared_ptr<Account> &,
                                        const std::list<std::shared_ptr<ConferenceInfo>> &infos) override {
        lastCount = static_cast<int>(infos.size());
        ++updates;
    }
    int updates = 0;
    // -1 means no report yet, which differs from a report of an empty list.
    int lastCount = -1;
};

// The servers and users as in any call test, with helpers that take a meeting through its life.
// alice is the organiser throughout, and bob and carol are the invitees.
class Meetings : public ::testing::Test {
protected:
    void SetUp() override {
        kamailio = startThreeUserProxy();
        focus = startFocus(*kamailio);
        ASSERT_TRUE(focus);
        factoryLines = conferenceFactoryLines(*focus);
        alice = std::make_unique<CallParty>(*kamailio, "alice", "alice-secret-1", std::nullopt, factoryLines);
        bob = std::make_unique<CallParty>(*kamailio, "bob", "bob-secret-2", std::nullopt, factoryLines);
        carol = std::make_unique<CallParty>(*kamailio, "carol", "carol-secret-3", std::nullopt, factoryLines);
        // Only the invitees are watched, in this order: infoWatchers[0] is bob's and
        // infoWatchers[1] is carol's.
        for (auto *party : {bob.get(), carol.get()}) {
            infoWatchers.push_back(std::make_shared<InfoWatcher>());
            party->core->addListener(infoWatchers.back());
        }
        ASSERT_TRUE(drive([&] { return alice->registered() && bob->registered() && carol->registered(); }))
            << kamailio->log();
    }

    // Steps the engines, the focus and the extra SIP client on this thread until condition holds.
    // The condition is checked before each turn and once more after the timeout; the result says
    // whether it was met.
    bool drive(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            // Engines that have been stopped are left out, so a test may restart one under another
            // core and go on driving the rest.
            for (auto *party : {alice.get(), bob.get(), carol.get()})
                if (party && party->core->getGlobalState() == GlobalState::On)
                    party->core->iterate();
            focus->step(0ms);
            // controller must be stepped as well, or its own requests and the notifications it
            // subscribed to would never move on.
            controller.step();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    std::shared_ptr<Address> address(const std::string &user) const {
        return Factory::get()->createAddress("sip:" + user + "@" + kamailio->domain());
    }

    // A meeting not yet placed: it has no address, which is how the tests tell a new meeting from
    // one the server knows. It starts in an hour, and bob and carol get different roles so that a
    // mix-up would show.
    std::shared_ptr<ConferenceInfo> draft() {
        auto info = Factory::get()->createConferenceInfo();
        info->setOrganizer(address("alice"));
        info->setSubject("Budget review");
        // Characters outside ASCII, to be carried through the calendar, the message and the store
        // unchanged.
        info->setDescription("Chiffres définitifs, 会議 — bring 🎉");
        info->setDateTime(std::time(nullptr) + 3600);
        info->setDuration(45);
        info->setCapability(StreamType::Text, true);
        auto bobInfo = Factory::get()->createParticipantInfo(address("bob"));
        bobInfo->setRole(Participant::Role::Speaker);
        auto carolInfo = Factory::get()->createParticipantInfo(address("carol"));
        carolInfo->setRole(Participant::Role::Listener);
        info->setParticipantInfos({bobInfo, carolInfo});
        return info;
    }

    // Places info with a new scheduler of alice's and waits for the scheduler's answer.
    std::shared_ptr<ConferenceScheduler> place(const std::shared_ptr<ConferenceInfo> &info, bool cancel = false) {
        auto scheduler = alice->core->createConferenceScheduler(alice->account);
        // A new watcher for each placement, so its states start empty and hold this one's path
        // alone. It is kept in the fixture because invite() waits on it.
        watcher = std::make_shared<SchedulerWatcher>();
        scheduler->addListener(watcher);
        if (cancel)
            scheduler->cancelConference(info);
        else
            scheduler->setInfo(info);
        // An Error ends the wait too and does not fail here, so the tests compare the states
        // afterwards.
        EXPECT_TRUE(drive([&] {
            return !watcher->states.empty() &&
                   (watcher->states.back() == SchedulerState::Ready || watcher->states.back() == SchedulerState::Error);
        }));
        return scheduler;
    }

    // Sends the scheduler's meeting to its invitees by chat and expects all of them to be reached.
    // What they get follows from the last placement: an invitation, an update or a cancellation.
    void invite(const std::shared_ptr<ConferenceScheduler> &scheduler) {
        auto params = alice->core->createConferenceParams(nullptr);
        params->enableChat(true);
        params->enableGroup(false);
        params->setSubject("Meeting invitation");
        params->setAccount(alice->account);
        params->setSecurityLevel(2);
        params->getChatParams()->setBackend(static_cast<int>(ChatRoom::Backend::Conference));
        // Cleared before sending, or the wait below would be satisfied by an earlier round.
        watcher->sent = false;
        scheduler->sendInvitations(params);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(drive([&] { return watcher->sent; }));
        EXPECT_TRUE(watcher->failed.empty());
    }

    // The party's one stored meeting, or null when there is none or more than one. An update
    // stored as a second meeting beside the first would therefore show up as null.
    std::shared_ptr<ConferenceInfo> storedAt(CallParty &party) {
        const auto list = party.account->getConferenceInformationList();
        return list.size() == 1 ? list.front() : nullptr;
    }

    // The proxy is declared first and so destroyed last, after the users and the focus that depend
    // on it.
    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::unique_ptr<focus::FocusServer> focus;
    std::string factoryLines;
    std::unique_ptr<CallParty> alice, bob, carol;
    std::vector<std::shared_ptr<InfoWatcher>> infoWatchers;
    std::shared_ptr<SchedulerWatcher> watcher;
    FocusController controller{"<sip:observer@127.0.0.1>"};
};

// Scheduling places the meeting on the server, stores it with the server's address and invites every invitee,
// whose engines store the same meeting and tell the program.
TEST_F(Meetings, schedulingStoresTheServersAddressAndInvitesEveryone) {
    auto accountWatcher = std::make_shared<AccountWatcher>();
    alice->account->addListener(accountWatcher);
    const auto info = draft();
    auto scheduler = place(info);
    // The full path of a first placement: an address is asked for, then given.
    EXPECT_EQ(watcher->states, (std::vector{SchedulerState::AllocationPending, SchedulerState::Ready}));
    ASSERT_TRUE(scheduler->getInfo() && scheduler->getInfo()->getUri());
    const auto uri = scheduler->getInfo()->getUri();
    // rfind() with position 0 can match only at the start, so this asks whether the username
    // begins with conf-.
    EXPECT_EQ(uri->getUsername().rfind("conf-", 0), 0u) << uri->asString();
    EXPECT_EQ(focus->conferenceCount(), 1u);
    // The draft itself is left as it was: the scheduler and the store have their own copies.
    EXPECT_FALSE(info->getUri());

    const auto stored = storedAt(*alice);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->getUri()->weakEqual(uri));
    EXPECT_EQ(stored->getState(), ConferenceInfo::State::New);
    // Compares pointers: the core hands out the very object that the account's list holds.
    EXPECT_EQ(alice->core->findConferenceInformationFromUri(uri), stored);
    EXPECT_EQ(storedAt(*alice), stored) << "one object per stored meeting";
    EXPECT_EQ(accountWatcher->lastCount, 1);

    invite(scheduler);
    for (auto *party : {bob.get(), carol.get()}) {
        ASSERT_TRUE(drive([&] { return storedAt(*party) != nullptr; })) << party->user;
        const auto received = storedAt(*party);
        EXPECT_EQ(received->getSubject(), "Budget review");
        EXPECT_EQ(received->getDescription(), "Chiffres définitifs, 会議 — bring 🎉");
        // The time comes back to the second, although it has been written as text and read again.
        EXPECT_EQ(received->getDateTime(), info->getDateTime());
        EXPECT_EQ(received->getDuration(), 45u);
        EXPECT_TRUE(received->getOrganizer()->weakEqual(address("alice")));
        EXPECT_TRUE(received->getUri()->weakEqual(uri));
        EXPECT_EQ(received->getState(), ConferenceInfo::State::New);
        // Names and roles are compared as an ordered list, so the invitees must also keep the
        // draft's order.
        std::vector<std::pair<std::string, Participant::Role>> invitees;
        for (const auto &participant : received->getParticipantInfos())
            invitees.emplace_back(participant->getAddress()->getUsername(), participant->getRole());
        EXPECT_EQ(invitees, (std::vector<std::pair<std::string, Participant::Role>>{
                                {"bob", Participant::Role::Speaker}, {"carol", Participant::Role::Listener}}));
        EXPECT_EQ(party->core->findConferenceInformationFromUri(uri), received);
    }
    // One meeting gives one report, and the object reported is the stored one itself.
    ASSERT_EQ(infoWatchers[0]->received.size(), 1u);
    EXPECT_EQ(infoWatchers[0]->received.front(), storedAt(*bob));

    // The invitation is also a message of bob's conversation with alice, whose content reads as the meeting.
    const auto message = infoWatchers[0]->lastMessage;
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->hasConferenceInvitationContent());
    // An invitation is its own kind of content, never a text to show.
    EXPECT_TRUE(message->getContents().front()->isIcalendar());
    EXPECT_FALSE(message->getContents().front()->isText());
    EXPECT_EQ(message->getUtf8Text(), "");
    // The factory reads the content with no engine involved, so this is the meeting as the message
    // tells it, not as bob's store holds it.
    const auto fromContent = Factory::get()->createConferenceInfoFromIcalendarContent(message->getContents().front());
    ASSERT_TRUE(fromContent);
    EXPECT_EQ(fromContent->getSubject(), "Budget review");
    EXPECT_TRUE(fromContent->getUri()->weakEqual(uri));
    EXPECT_EQ(fromContent->getState(), ConferenceInfo::State::New);
    // -1 stands for no recurrence: the message is about the meeting as a whole.
    EXPECT_EQ(fromContent->getRecurrenceId(), -1);
    auto text = alice->core->createContent();
    text->setType("text");
    text->setSubtype("plain");
    // Content of another type gives null instead of an empty meeting.
    EXPECT_FALSE(Factory::get()->createConferenceInfoFromIcalendarContent(text));
}

// An update and a cancellation go to the server (its subscribers see the new subject, then the conference is
// gone) and reach the invitees' stores as Updated, then Cancelled.
TEST_F(Meetings, updateAndCancellationReachTheServerAndTheInvitees) {
    auto scheduler = place(draft());
    invite(scheduler);
    ASSERT_TRUE(drive([&] { return storedAt(*bob) != nullptr; }));
    const auto uri = scheduler->getInfo()->getUri()->asStringUriOnly();
    // The organiser's own session shows what the server holds: only members see the conference.
    controller.throughProxy(*kamailio, "alice", "alice-secret-1");
    auto session = controller.invite(uri, "application/sdp", silentOffer(9));
    // The subscription follows once the session is accepted, since the conference is shown to its
    // members alone.
    ASSERT_TRUE(drive([&] { return controller.answer(session) == 200; }));
    controller.subscribe(uri);
    ConferenceView view;
    // The first subject is awaited before the update, so the later wait sees a change and not the
    // first state arriving late.
    ASSERT_TRUE(drive([&] {
        view.update(controller.notifications);
        return view.state.subject.has_value();
    }));

    // Edited on a clone, so that the stored meeting changes through the scheduler and not directly
    // under the engine.
    auto edited = storedAt(*alice)->clone();
    edited->setSubject("Budget review, moved");
    edited->setDuration(30);
    scheduler = place(edited);
    // The clone carries the server's address, so the path starts with Updating instead of
    // AllocationPending.
    EXPECT_EQ(watcher->states, (std::vector{SchedulerState::Updating, SchedulerState::Ready}));
    EXPECT_EQ(storedAt(*alice)->getSubject(), "Budget review, moved");
    EXPECT_EQ(storedAt(*alice)->getState(), ConferenceInfo::State::Updated);
    ASSERT_TRUE(drive([&] {
        view.update(controller.notifications);
        return view.state.subject == "Budget review, moved";
    }));
    // Taken before the update is sent: the wait below then proves that this same object changes in
    // place, and programs holding it see the new values.
    const auto bobsMeeting = storedAt(*bob);
    invite(scheduler);
    ASSERT_TRUE(drive([&] { return bobsMeeting->getState() == ConferenceInfo::State::Updated; }));
    EXPECT_EQ(bobsMeeting->getSubject(), "Budget review, moved");
    EXPECT_EQ(bobsMeeting->getDuration(), 30u);
    EXPECT_EQ(storedAt(*bob), bobsMeeting);

    // The stored meeting is cancelled as it stands. A cancellation takes the same path of states
    // as an update.
    scheduler = place(storedAt(*alice), true);
    EXPECT_EQ(watcher->states, (std::vector{SchedulerState::Updating, SchedulerState::Ready}));
    EXPECT_EQ(storedAt(*alice)->getState(), ConferenceInfo::State::Cancelled);
    // The server drops the conference on its own time, so its count is awaited rather than read
    // once.
    EXPECT_TRUE(drive([&] { return focus->conferenceCount() == 0; }));
    // The same call as for an invitation; as the meeting is now cancelled, bob receives the
    // cancellation.
    invite(scheduler);
    ASSERT_TRUE(drive([&] { return bobsMeeting->getState() == ConferenceInfo::State::Cancelled; }));

    // The conference is gone from the server: joining it is answered 410.
    auto late = controller.invite(uri, "application/sdp", silentOffer(9));
    // Waits for any answer and compares it afterwards, so a wrong code is shown at once instead of
    // as a timeout.
    ASSERT_TRUE(drive([&] { return controller.answer(late).has_value(); }));
    EXPECT_EQ(controller.answer(late), 410);
}

// A restarted engine finds the meeting it scheduled, with the server's address; a deleted one stays deleted.
TEST_F(Meetings, storedMeetingSurvivesARestart) {
    auto scheduler = place(draft());
    const auto uri = scheduler->getInfo()->getUri();
    // Stopped before another engine opens the same folder. drive() passes over it from here on.
    alice->core->stop();
    auto again = makeCore(alice->folder);
    ASSERT_EQ(again->start(), 0);
    ASSERT_EQ(again->getAccountList().size(), 1u);
    // The account too comes from the folder, and brings its meetings with it.
    const auto list = again->getAccountList().front()->getConferenceInformationList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.front()->getUri()->weakEqual(uri));
    EXPECT_EQ(list.front()->getSubject(), "Budget review");
    EXPECT_EQ(list.front()->getParticipantInfos().size(), 2u);
    EXPECT_EQ(again->findConferenceInformationFromUri(uri), list.front());

    // Given a clone, the engine must recognise the meeting by what it says and not by the object.
    again->deleteConferenceInformation(list.front()->clone());
    EXPECT_TRUE(again->getAccountList().front()->getConferenceInformationList().empty());
    EXPECT_FALSE(again->findConferenceInformationFromUri(uri));
    again->stop();
    // A second restart, because an empty list in the running engine does not show that the
    // deletion was stored.
    again = makeCore(alice->folder);
    ASSERT_EQ(again->start(), 0);
    EXPECT_TRUE(again->getAccountList().front()->getConferenceInformationList().empty());
    again->stop();
}

// An invitee nobody can reach is reported failed; the others still get theirs.
TEST_F(Meetings, unreachableInviteeIsReportedFailed) {
    auto info = draft();
    // The list is a copy, so it has to be set again after the addition.
    auto participants = info->getParticipantInfos();
    // No engine is registered under this name, so the invitation has nowhere to go.
    participants.push_back(Factory::get()->createParticipantInfo(address("nobody")));
    info->setParticipantInfos(participants);
    auto scheduler = place(info);
    // Sends by hand instead of through invite(), which expects that nobody fails.
    auto params = alice->core->createConferenceParams(nullptr);
    params->enableChat(true);
    params->setAccount(alice->account);
    scheduler->sendInvitations(params);
    // Giving up on an invitee takes longer than reaching one, hence more than the usual 10 s.
    ASSERT_TRUE(drive([&] { return watcher->sent; }, 40s));
    // Exactly one address: bob and carol must not be listed with the one who failed.
    EXPECT_EQ(watcher->failed, std::vector<std::string>{address("nobody")->asStringUriOnly()});
    EXPECT_TRUE(storedAt(*bob));
    EXPECT_TRUE(storedAt(*carol));
}

// The log of a call into a stored meeting names that meeting; the log of an ordinary call names none.
TEST_F(Meetings, callLogOfAMeetingNamesIt) {
    auto scheduler = place(draft());
    invite(scheduler);
    ASSERT_TRUE(drive([&] { return storedAt(*bob) != nullptr; }));
    // The address is taken from bob's own store, as a program would when he joins from his list of
    // meetings.
    const auto uri = storedAt(*bob)->getUri()->clone();
    auto call = bob->core->inviteAddressWithParams(uri, bob->core->createCallParams(nullptr));
    ASSERT_TRUE(call);
    ASSERT_TRUE(drive([&] { return call->getState() == Call::State::StreamsRunning; })) << kamailio->log();
    call->terminate();
    ASSERT_TRUE(drive([&] { return bob->recorder->saw(Call::State::Released); }));
    ASSERT_FALSE(bob->core->getCallLogs().empty());
    // Pointer equality again: the log leads to the stored object, not to a copy of it.
    EXPECT_EQ(bob->core->getCallLogs().front()->getConferenceInfo(), storedAt(*bob));

    // carol holds the meeting too, and alice is its organiser, yet a direct call between them must
    // not be tied to it.
    auto ordinary = carol->core->inviteAddressWithParams(address("alice"), carol->core->createCallParams(nullptr));
    ASSERT_TRUE(ordinary);
    // It is enough that the call is under way; it is ended without being answered.
    ASSERT_TRUE(drive([&] { return carol->recorder->saw(Call::State::OutgoingProgress); }));
    ordinary->terminate();
    ASSERT_TRUE(drive([&] { return carol->recorder->saw(Call::State::Released); }));
    ASSERT_FALSE(carol->core->getCallLogs().empty());
    EXPECT_FALSE(carol->core->getCallLogs().front()->getConferenceInfo());
}

// A calendar about the stored meeting that must not take effect, with the property that
// disqualifies it.
struct Forged {
    const char *name;
    // Who sends it: "carol" (an invitee who is not the organiser) or "alice" (the organiser).
    const char *sender;
    meeting::CalendarEvent::Method method;
    // Added to the sequence number now in force: 1 makes the message newer, 0 repeats the current
    // revision and -1 is an older one.
    int sequenceStep;
    // About the occurrence this many weeks after the meeting's start rather than the meeting; 0: the meeting.
    int occurrenceWeeksLater = 0;
};

class ForgedMeetingChange : public Meetings, public ::testing::WithParamInterface<Forged> {};

// A change to a stored meeting counts only when its organiser sends it, only when it is newer, and only when it
// invites to or cancels the meeting held here (not a reply, a counter-proposal or another occurrence).
TEST_P(ForgedMeetingChange, leavesTheStoredMeetingAlone) {
    auto scheduler = place(draft());
    invite(scheduler);
    ASSERT_TRUE(drive([&] { return storedAt(*bob) != nullptr; }));
    const auto stored = storedAt(*bob);
    // One update, so that an older revision exists.
    scheduler = place(storedAt(*alice)->clone());
    invite(scheduler);
    ASSERT_TRUE(drive([&] { return stored->getState() == ConferenceInfo::State::Updated; }));
    // Counted after the genuine update, so any later report would come from the forged message.
    const std::size_t told = infoWatchers[0]->received.size();

    // The forger knows the meeting: its UID, its organiser, its address.
    const auto placed = std::dynamic_pointer_cast<meeting::ConferenceInfoImpl>(scheduler->getInfo());
    ASSERT_TRUE(placed);
    // Starts from the genuine event, so the message differs from a valid one only in what the case
    // sets, and in its subject.
    auto event = placed->toEvent(GetParam().method);
    // Worked out in signed numbers so that a step of -1 is possible: 1 becomes 0. A sequence of 0
    // would wrap round to a huge number, which would be newer instead of older.
    event.sequence = static_cast<unsigned>(static_cast<int>(placed->sequence()) + GetParam().sequenceStep);
    event.subject = "Forged";
    // A week is 7 * 86400 = 604800 seconds, so one week later names the next occurrence of a
    // weekly meeting.
    if (GetParam().occurrenceWeeksLater > 0)
        event.recurrenceId = event.start + GetParam().occurrenceWeeksLater * 7 * 86400;
    CallParty &sender = std::string(GetParam().sender) == "carol" ? *carol : *alice;
    auto params = sender.core->createConferenceParams(nullptr);
    params->enableChat(true);
    params->setAccount(sender.account);
    auto room = sender.core->createChatRoom(params, {address("bob")});
    ASSERT_TRUE(room);
    auto message = room->createEmptyMessage();
    message->addUtf8TextContent(meeting::writeIcalendar(event, std::time(nullptr)));
    // The content was added as text; with this subtype it goes out as text/calendar and is read as
    // a meeting.
    message->getContents().back()->setSubtype("calendar");
    const int before = infoWatchers[0]->messages;
    message->send();
    // The count of messages rises even when the calendar is ignored. Without this wait the checks
    // below would pass simply because nothing had arrived yet.
    ASSERT_TRUE(drive([&] { return infoWatchers[0]->messages > before; }));

    EXPECT_EQ(storedAt(*bob), stored);
    EXPECT_EQ(stored->getSubject(), "Budget review");
    EXPECT_EQ(stored->getState(), ConferenceInfo::State::Updated);
    // The program is not told either: a refused change makes no report.
    EXPECT_EQ(infoWatchers[0]->received.size(), told);
}

// The carol cases are newer than the stored meeting, so the sender alone disqualifies them. The
// alice cases come from the right person and fail by their sequence, their method or their
// occurrence.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForgedMeetingChange,
    ::testing::Values(Forged{"cancellationFromAnInvitee", "carol", meeting::CalendarEvent::Method::Cancel, 1},
                      Forged{"updateFromAnInvitee", "carol", meeting::CalendarEvent::Method::Request, 1},
                      Forged{"staleUpdateFromTheOrganizer", "alice", meeting::CalendarEvent::Method::Request, 0},
                      Forged{"olderCancellationFromTheOrganizer", "alice", meeting::CalendarEvent::Method::Cancel, -1},
                      Forged{"replyFromTheOrganizer", "alice", meeting::CalendarEvent::Method::Reply, 1},
                      Forged{"counterProposalFromTheOrganizer", "alice", meeting::CalendarEvent::Method::Counter, 1},
                      Forged{"cancellationOfAnotherOccurrence", "alice", meeting::CalendarEvent::Method::Cancel, 1, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// iCalendar's UTC form of a time.
std::string icalendarUtc(time_t time) {
    std::tm parts{};
    gmtime_r(&time, &parts);
    // The text has 16 characters and a closing zero: 1797519600 gives 20261217T150000Z.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// A message about one occurrence, with two expected states: read is how the message itself reads,
// and stored is what bob's store shows afterwards.
struct OccurrenceMessage {
    const char *name;
    // Whether bob holds the meeting before the message.
    bool invited;
    const char *method;
    // 0 is the meeting's own start, that is, the occurrence that bob holds.
    int weeksAfterTheStart;
    ConferenceInfo::State read;
    ConferenceInfo::State stored;
};

void PrintTo(const OccurrenceMessage &message, std::ostream *out) {
    *out << message.name;
}

class OccurrenceOfAMeeting : public Meetings, public ::testing::WithParamInterface<OccurrenceMessage> {};

// A calendar's message about one occurrence of a weekly meeting reads, in the message, as that occurrence; the
// stored meeting is changed only when the occurrence is the one held here, and never carries the occurrence.
TEST_P(OccurrenceOfAMeeting, isNamedInTheMessageButNotStored) {
    const auto &c = GetParam();
    auto scheduler = place(draft());
    // Without the invitation bob's store is empty, and the message below is the first he hears of
    // the meeting.
    if (c.invited) {
        invite(scheduler);
        ASSERT_TRUE(drive([&] { return storedAt(*bob) != nullptr; }));
    }
    const auto placed = std::dynamic_pointer_cast<meeting::ConferenceInfoImpl>(scheduler->getInfo());
    ASSERT_TRUE(placed);
    // RECURRENCE-ID and DTSTART both take this time, so the occurrence has not been moved.
    const time_t occurrence = placed->getDateTime() + c.weeksAfterTheStart * 7 * 86400;
    // As another calendar writes it: its own product line, a stamp, a status, the occurrence's start again.
    const std::string calendar =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another Calendar//EN\r\nMETHOD:" + std::string(c.method) +
        "\r\nBEGIN:VEVENT\r\nUID:" + placed->uid() + "\r\nSEQUENCE:" + std::to_string(placed->sequence() + 1) +
        "\r\nDTSTAMP:" + icalendarUtc(std::time(nullptr)) + "\r\nRECURRENCE-ID:" + icalendarUtc(occurrence) +
        "\r\nDTSTART:" + icalendarUtc(occurrence) + "\r\nDURATION:PT45M\r\nSUMMARY:Budget review\r\nSTATUS:" +
        (c.read == ConferenceInfo::State::Cancelled ? "CANCELLED" : "CONFIRMED") +
        "\r\nORGANIZER;CN=Alice:" + address("alice")->asStringUriOnly() +
        "\r\nATTENDEE;CN=Bob;ROLE=REQ-PARTICIPANT:" + address("bob")->asStringUriOnly() +
        "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    auto params = alice->core->createConferenceParams(nullptr);
    params->enableChat(true);
    params->setAccount(alice->account);
    auto room = alice->core->createChatRoom(params, {address("bob")});
    ASSERT_TRUE(room);
    auto message = room->createEmptyMessage();
    message->addUtf8TextContent(calendar);
    message->getContents().back()->setSubtype("calendar");
    const int before = infoWatchers[0]->messages;
    message->send();
    // In the first case the expected state is already there before the message, so the count of
    // messages does the waiting. In the last case the stored meeting itself appears only with the
    // message.
    ASSERT_TRUE(drive([&] {
        const auto stored = storedAt(*bob);
        return infoWatchers[0]->messages > before && stored && stored->getState() == c.stored;
    }));

    const auto received = infoWatchers[0]->lastMessage;
    ASSERT_TRUE(received);
    const auto read = Factory::get()->createConferenceInfoFromIcalendarContent(received->getContents().front());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->getState(), c.read);
    EXPECT_EQ(read->getRecurrenceId(), occurrence);
    // A copy must keep naming its occurrence, or a cancelled week would turn into a cancelled
    // meeting.
    EXPECT_EQ(read->clone()->getRecurrenceId(), occurrence);
    EXPECT_EQ(storedAt(*bob)->getRecurrenceId(), -1);
}

// The same cancellation leaves the store at New when it is about next week and cancels the meeting
// when it is about the one held. The last case reads as Updated although bob knew nothing, as its
// sequence is one past the placed meeting's.
INSTANTIATE_TEST_SUITE_P(
    Cases, OccurrenceOfAMeeting,
    ::testing::Values(OccurrenceMessage{"aLaterOccurrenceCancelled", true, "CANCEL", 1,
                                        ConferenceInfo::State::Cancelled, ConferenceInfo::State::New},
                      OccurrenceMessage{"theOccurrenceHeldHereCancelled", true, "CANCEL", 0,
                                        ConferenceInfo::State::Cancelled, ConferenceInfo::State::Cancelled},
                      OccurrenceMessage{"anOccurrenceOfAnUnknownMeetingInvitedTo", false, "REQUEST", 1,
                                        ConferenceInfo::State::Updated, ConferenceInfo::State::Updated}),
    [](const auto &info) { return std::string(info.param.name); });

// Who sends a meeting request to the server: the organiser or another user, each through the proxy, or someone
// who writes the organiser's address in From and sends it straight to the server.
enum class Asker { Organizer, OtherUser, ForgedOrganizer };

using Method = meeting::CalendarEvent::Method;

// One request to the server and the SIP status expected in return.
struct ServerRequest {
    const char *name;
    Asker asker;
    Method method;
    // When false, the event carries a UID that the server has never been given.
    bool knownUid;
    int expected;
    // About one occurrence of the meeting that is not the one held (a RECURRENCE-ID a day after its start).
    bool otherOccurrence = false;
};

// Talks to the server directly, without an engine in between, so requests that an engine would not
// send can be tried.
class MeetingRequestAtTheServer : public Meetings, public ::testing::WithParamInterface<ServerRequest> {};

// The server changes a meeting only at its organiser's request, and says so.
TEST_P(MeetingRequestAtTheServer, isAnswered) {
    const auto &c = GetParam();
    auto scheduler = place(draft());
    const auto placed = std::dynamic_pointer_cast<meeting::ConferenceInfoImpl>(scheduler->getInfo());
    ASSERT_TRUE(placed);
    auto event = placed->toEvent(c.method);
    // Newer than the placed meeting, so no request is turned down for being out of date.
    event.sequence += 1;
    if (c.otherOccurrence)
        event.recurrenceId = event.start + 24 * 3600;
    if (!c.knownUid)
        event.uid = "unknown@example.org";
    // alice's address is used for each asker. What differs is whose password goes to the proxy,
    // and the forged organiser does not go through the proxy at all.
    FocusController asker("<" + address("alice")->asStringUriOnly() + ">");
    ASSERT_TRUE(asker.valid());
    if (c.asker == Asker::Organizer)
        asker.throughProxy(*kamailio, "alice", "alice-secret-1");
    else if (c.asker == Asker::OtherUser)
        asker.throughProxy(*kamailio, "carol", "carol-secret-3");
    // A meeting request is an INVITE to the factory's address with the calendar as its body.
    auto request = asker.invite(focus->audioVideoFactoryUri(), "text/calendar",
                                meeting::writeIcalendar(event, std::time(nullptr)));
    // drive() knows nothing of this client, so the condition steps it before looking for the
    // answer.
    ASSERT_TRUE(drive([&] {
        asker.step();
        return asker.answer(request).has_value();
    }));
    EXPECT_EQ(asker.answer(request), c.expected);
    // An accepted INVITE opens a session, which has to be ended; a refused one leaves none.
    if (c.expected == 200)
        asker.bye(request);
    // The condition takes in both comparisons, so zero conferences are expected only after an
    // accepted cancellation. A refused one must leave the meeting in place.
    EXPECT_EQ(focus->conferenceCount(), c.expected == 200 && c.method == Method::Cancel ? 0u : 1u);
}

// 403 answers a sender who is not the organiser, 404 a cancellation of a meeting or occurrence the
// server does not hold, and 488 a method that neither invites nor cancels. The reply with an
// unknown UID gets 488 and not 404, so there the method decides, not the UID.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeetingRequestAtTheServer,
    ::testing::Values(
        ServerRequest{"cancellationByAStranger", Asker::OtherUser, Method::Cancel, true, 403},
        ServerRequest{"updateByAStranger", Asker::OtherUser, Method::Request, true, 403},
        ServerRequest{"cancellationInTheOrganizersName", Asker::ForgedOrganizer, Method::Cancel, true, 403},
        ServerRequest{"updateInTheOrganizersName", Asker::ForgedOrganizer, Method::Request, true, 403},
        ServerRequest{"cancellationOfAnUnknownMeeting", Asker::Organizer, Method::Cancel, false, 404},
        ServerRequest{"cancellationByTheOrganizer", Asker::Organizer, Method::Cancel, true, 200},
        ServerRequest{"replyOfTheOrganizer", Asker::Organizer, Method::Reply, true, 488},
        ServerRequest{"counterProposal", Asker::Organizer, Method::Counter, true, 488},
        ServerRequest{"newMeetingAsAReply", Asker::Organizer, Method::Reply, false, 488},
        ServerRequest{"cancellationOfAnotherOccurrence", Asker::Organizer, Method::Cancel, true, 404, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
