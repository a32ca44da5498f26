/*
 * Runs real engines for alice, bob and carol against a local proxy and a conference server, and
 * checks what happens when they call the address of a meeting or of a group call. The fixture
 * starts the servers and the parties, and its drive() steps them all in one thread until a
 * condition holds, so a test acts, drives and then compares. Listeners attached to the cores,
 * calls and conferences record events in order for those comparisons. The parameterised suites
 * reuse the fixture for refused calls and for the conference mark in call logs, which must outlast
 * a restart.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <thread>

#include <parlovox/account.hh>
#include <parlovox/address.hh>
#include <parlovox/call_log.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/conference_params.hh>
#include <parlovox/conference_scheduler.hh>

#include "focus/focus_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;
using ConferenceState = Conference::State;

// Keeps just the latest state. It is empty until the scheduler reports one, and an empty optional
// equals no state, so a wait for Ready cannot end early.
struct JoinSchedulerWatcher final : ConferenceSchedulerListener {
    void onStateChanged(const std::shared_ptr<ConferenceScheduler> &, ConferenceScheduler::State state) override {
        last = state;
    }
    std::optional<ConferenceScheduler::State> last;
};

// The conferences a core announced, with their states, and whether each call had one when it ended.
struct ConferenceWatcher final : CoreListener {
    void onConferenceStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<Conference> &conference,
                                  ConferenceState state) override {
        // A conference reports several states but is listed once, at its first, so the list keeps
        // the order of announcement and its size counts conferences.
        if (std::find(conferences.begin(), conferences.end(), conference) == conferences.end())
            conferences.push_back(conference);
        states[conference].push_back(state);
    }
    void onCallStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<Call> &call, State state,
                            const std::string &) override {
        // Asks during the callback, as the link between call and conference may be gone by the
        // time a test looks.
        if (state == State::End || state == State::Error)
            conferenceAtEnd[call] = call->getConference() != nullptr;
    }
    // Holding the pointers keeps ended conferences alive, so a later one cannot take the same
    // address and pass for an old one.
    std::vector<std::shared_ptr<Conference>> conferences;
    std::map<std::shared_ptr<Conference>, std::vector<ConferenceState>> states;
    std::map<std::shared_ptr<Call>, bool> conferenceAtEnd;
};

// Who one conference said came and went.
struct MemberEvents final : ConferenceListener {
    void onParticipantAdded(const std::shared_ptr<Conference> &, const std::shared_ptr<Participant> &p) override {
        added.push_back(p->getAddress()->getUsername());
    }
    void onParticipantRemoved(const std::shared_ptr<Conference> &,
                              const std::shared_ptr<const Participant> &p) override {
        removed.push_back(p->getAddress()->getUsername());
    }
    void onParticipantDeviceRemoved(const std::shared_ptr<Conference> &,
                                    const std::shared_ptr<const ParticipantDevice> &device) override {
        devicesRemoved.push_back(device->getAddress()->getUsername());
    }
    // Lists, not sets: someone who leaves and returns appears twice in added.
    std::vector<std::string> added, removed, devicesRemoved;
};

// Whether the call had its conference when its listeners heard it was connected.
struct ConnectedWatch final : CallListener {
    void onStateChanged(const std::shared_ptr<Call> &call, State state, const std::string &) override {
        if (state == State::Connected)
            conferenceWhenConnected = call->getConference() != nullptr;
    }
    // Stays empty if the call never connects, so comparing it with true fails both for a call that
    // never connected and for one that had no conference yet.
    std::optional<bool> conferenceWhenConnected;
};

// Usernames of the participants other than the focus. The tests expect it to be empty while the
// local user is alone, so the local user is not among them. As a set it ignores order and counts a
// name once.
std::set<std::string> othersIn(const Conference &conference) {
    std::set<std::string> names;
    for (const auto &participant : conference.getParticipantList())
        if (!participant->isFocus())
            names.insert(participant->getAddress()->getUsername());
    return names;
}

// Here the count includes the local device: a user alone in a meeting has 1, and two users have 2.
// The size is compared exactly, so a device that lingers after its user left fails the check just
// as a missing one does.
bool allPresent(const Conference &conference, std::size_t devices) {
    const auto list = conference.getParticipantDeviceList();
    return conference.getState() == ConferenceState::Created && list.size() == devices &&
           std::all_of(list.begin(), list.end(),
                       [](const auto &d) { return d->getState() == ParticipantDevice::State::Present; });
}

// Holds the two servers, three registered users and a watcher for each user's core. Tests change
// the world through schedule(), join() and groupCallWith(), and let time pass through drive().
class MeetingJoin : public ::testing::Test {
protected:
    // The order matters: the focus needs the running proxy, the factory lines need the focus, and
    // the parties need both. A failed ASSERT in SetUp keeps the test body from running on half a
    // setup.
    void SetUp() override {
        kamailio = startThreeUserProxy();
        focus = startFocus(*kamailio);
        ASSERT_TRUE(focus);
        const std::string factory = conferenceFactoryLines(*focus);
        alice = std::make_unique<CallParty>(*kamailio, "alice", "alice-secret-1", std::nullopt, factory);
        bob = std::make_unique<CallParty>(*kamailio, "bob", "bob-secret-2", std::nullopt, factory);
        carol = std::make_unique<CallParty>(*kamailio, "carol", "carol-secret-3", std::nullopt, factory);
        for (auto *party : parties()) {
            // Attached before the first drive(), so that no announcement is missed.
            watchers[party] = std::make_shared<ConferenceWatcher>();
            party->core->addListener(watchers[party]);
        }
        // The proxy can pass a call on to a user only once that user has registered, so all three
        // must be there before a test starts.
        ASSERT_TRUE(drive([&] { return alice->registered() && bob->registered() && carol->registered(); }))
            << kamailio->log();
    }

    std::vector<CallParty *> parties() { return {alice.get(), bob.get(), carol.get()}; }

    // Steps the three engines and the focus in turn on this thread until condition holds, and says
    // whether it did. The condition comes first, so one that already holds costs no step. After
    // the timeout it is asked once more, as the last step may have made it true.
    bool drive(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            // A core that is not On, such as one a test has stopped, is passed over.
            for (auto *party : parties())
                if (party->core->getGlobalState() == GlobalState::On)
                    party->core->iterate();
            focus->step(0ms);
            // A short rest between turns leaves the processor to the proxy; with 10 s as the limit
            // there are at most about 2000 turns.
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // Alice schedules a meeting open from now on for an hour; its address on the server.
    std::shared_ptr<ConferenceInfo> schedule() {
        auto info = Factory::get()->createConferenceInfo();
        info->setOrganizer(alice->address(*kamailio));
        info->setSubject("Budget review");
        info->setDateTime(std::time(nullptr));
        info->setDuration(60);
        auto scheduler = alice->core->createConferenceScheduler(alice->account);
        auto watcher = std::make_shared<JoinSchedulerWatcher>();
        scheduler->addListener(watcher);
        scheduler->setInfo(info);
        // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a
        // value. A failure lets the function go on, so callers assert the meeting and its address
        // themselves.
        EXPECT_TRUE(drive([&] { return watcher->last == ConferenceScheduler::State::Ready; }));
        // The scheduler's own info is returned rather than the local one, as it is the one that
        // gets the server's address.
        return scheduler->getInfo();
    }

    // Cancels through a new scheduler. Ready is again the state that ends the wait, here for the
    // cancellation instead of the placing.
    void cancel(const std::shared_ptr<ConferenceInfo> &info) {
        auto scheduler = alice->core->createConferenceScheduler(alice->account);
        auto watcher = std::make_shared<JoinSchedulerWatcher>();
        scheduler->addListener(watcher);
        scheduler->cancelConference(info);
        EXPECT_TRUE(drive([&] { return watcher->last == ConferenceScheduler::State::Ready; }));
    }

    // The call gets its own copy of the address, so nothing done to it can reach the meeting's.
    std::shared_ptr<Call> join(CallParty &party, const std::shared_ptr<const Address> &uri) {
        auto call = party.core->inviteAddressWithParams(uri->clone(), party.core->createCallParams(nullptr));
        EXPECT_TRUE(call);
        return call;
    }

    // Alice's group call with invitee through the server: invitee's ringing call from the focus.
    std::shared_ptr<Call> groupCallWith(CallParty &invitee, std::shared_ptr<Conference> &conference) {
        // The conference goes back through the parameter, so the caller holds alice's side while
        // the return value is the invitee's call. It is null if the conference could not be
        // created.
        conference = alice->core->createConferenceWithParams(alice->core->createConferenceParams(nullptr));
        EXPECT_TRUE(conference);
        if (!conference)
            return nullptr;
        EXPECT_EQ(conference->inviteParticipants({invitee.address(*kamailio)}, nullptr), 0);
        // saw() also counts earlier calls, so this wait works only for an invitee who has not been
        // rung before in the test.
        EXPECT_TRUE(drive([&] { return invitee.recorder->saw(State::IncomingReceived); })) << kamailio->log();
        return invitee.recorder->last();
    }

    // Ends every running call, so that the engines stop at once.
    void hangUpAll() {
        // Calls that are already over are left alone; the others are told to end before the wait
        // starts, so they wind down together.
        for (auto *party : parties())
            for (const auto &call : party->recorder->calls)
                if (call->getState() != State::Released && call->getState() != State::End &&
                    call->getState() != State::Error)
                    call->terminate();
        // End is not enough: the wait lasts until each recorded call is Released.
        EXPECT_TRUE(drive([&] {
            for (auto *party : parties())
                for (const auto &call : party->recorder->calls)
                    if (call->getState() != State::Released)
                        return false;
            return true;
        }));
    }

    // all_of is true for an empty list, so without the first check a wait could end before the
    // party's call was recorded at all.
    bool released(CallParty &party) {
        return !party.recorder->calls.empty() &&
               std::all_of(party.recorder->calls.begin(), party.recorder->calls.end(),
                           [](const auto &c) { return c->getState() == State::Released; });
    }

    // Members are destroyed in reverse order: watchers, then the parties, then the focus, and the
    // proxy last. The parties therefore never outlive the servers they talk to.
    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::unique_ptr<focus::FocusServer> focus;
    std::unique_ptr<CallParty> alice, bob, carol;
    // Keyed by the party's address, which holds as long as the fixture's pointers are not
    // replaced.
    std::map<CallParty *, std::shared_ptr<ConferenceWatcher>> watchers;
};

// Two engines join the same meeting by calling its address: each call has its conference, announced to the core
// like one a focus calls in, and each side follows the other coming and going.
TEST_F(MeetingJoin, twoEnginesJoinTheSameMeetingAndSeeEachOther) {
    const auto meeting = schedule();
    ASSERT_TRUE(meeting && meeting->getUri());
    const auto uri = meeting->getUri();

    auto bobCall = join(*bob, uri);
    // Added after the call is placed but before the next drive(), which is what steps the engines
    // towards Connected.
    auto connected = std::make_shared<ConnectedWatch>();
    bobCall->addListener(connected);
    ASSERT_TRUE(drive([&] { return bobCall->getConference() && allPresent(*bobCall->getConference(), 1); }))
        << kamailio->log();
    EXPECT_EQ(connected->conferenceWhenConnected, true);
    const auto bobSide = bobCall->getConference();
    auto bobEvents = std::make_shared<MemberEvents>();
    // Attached once bob is in, so his own arrival is not recorded and the lists speak of the
    // others.
    bobSide->addListener(bobEvents);
    EXPECT_EQ(bobSide->getCall(), bobCall);
    ASSERT_TRUE(bobSide->getConferenceAddress());
    EXPECT_TRUE(bobSide->getConferenceAddress()->weakEqual(uri)) << bobSide->getConferenceAddress()->asString();
    EXPECT_EQ(bobSide->getSubject(), "Budget review");
    ASSERT_TRUE(bobSide->getMe());
    EXPECT_EQ(bobSide->getMe()->getAddress()->getUsername(), "bob");
    EXPECT_TRUE(othersIn(*bobSide).empty());
    // Exactly one conference, and the same object the call returns.
    EXPECT_EQ(watchers[bob.get()]->conferences, std::vector<std::shared_ptr<Conference>>{bobSide});
    EXPECT_EQ(watchers[bob.get()]->states[bobSide],
              (std::vector<ConferenceState>{ConferenceState::Instantiated, ConferenceState::Created}));

    auto carolCall = join(*carol, uri);
    // Waits for both sides, since each engine learns of the other through its own messages and one
    // may be ahead. carolSide is null at first, which the first test guards against.
    ASSERT_TRUE(drive([&] {
        const auto carolSide = carolCall->getConference();
        return carolSide && allPresent(*carolSide, 2) && allPresent(*bobSide, 2);
    })) << kamailio->log();
    const auto carolSide = carolCall->getConference();
    // Two engines in one meeting each have a Conference object of their own; what they share is
    // the one on the server, counted below.
    EXPECT_NE(carolSide, bobSide);
    EXPECT_EQ(othersIn(*bobSide), std::set<std::string>{"carol"});
    EXPECT_EQ(othersIn(*carolSide), std::set<std::string>{"bob"});
    EXPECT_EQ(bobEvents->added, std::vector<std::string>{"carol"});
    // The local device leads the list on either side, so the order differs between bob's and
    // carol's.
    for (const auto &[side, user] : {std::pair{bobSide, "bob"}, std::pair{carolSide, "carol"}}) {
        const auto devices = side->getParticipantDeviceList();
        EXPECT_EQ(devices.front()->getParticipant()->getAddress()->getUsername(), user) << "local device first";
    }
    EXPECT_EQ(focus->conferenceCount(), 1u);

    // Carol leaves: bob sees her go, her conference ends with her call.
    ASSERT_EQ(carolCall->terminate(), 0);
    // Three things happen separately: carol leaves bob's participants, her device leaves his
    // device list, and her own conference reaches Terminated.
    ASSERT_TRUE(drive([&] {
        return othersIn(*bobSide).empty() && allPresent(*bobSide, 1) &&
               carolSide->getState() == ConferenceState::Terminated;
    }));
    EXPECT_EQ(bobEvents->removed, std::vector<std::string>{"carol"});
    EXPECT_EQ(bobEvents->devicesRemoved, std::vector<std::string>{"carol"});
    // The whole life of a conference in order, with no state reported twice.
    EXPECT_EQ(watchers[carol.get()]->states[carolSide],
              (std::vector<ConferenceState>{ConferenceState::Instantiated, ConferenceState::Created,
                                            ConferenceState::TerminationPending, ConferenceState::Terminated}));
    // The test still holds carolSide, so this shows that the call itself has let go of it.
    EXPECT_FALSE(carolCall->getConference());

    // She comes back, as from her call history: a new call, a new conference, and bob sees her again.
    auto again = join(*carol, uri);
    ASSERT_TRUE(drive(
        [&] { return again->getConference() && allPresent(*again->getConference(), 2) && allPresent(*bobSide, 2); }));
    // carolSide is still held here, so a differing pointer really means a new object.
    EXPECT_NE(again->getConference(), carolSide);
    EXPECT_EQ(othersIn(*bobSide), std::set<std::string>{"carol"});
    EXPECT_EQ(bobEvents->added, (std::vector<std::string>{"carol", "carol"}));

    hangUpAll();
    // bob's conference ends with his call, without a separate terminate().
    EXPECT_EQ(bobSide->getState(), ConferenceState::Terminated);
}

// Nobody is in a meeting before someone joins; its organiser, once in, runs it.
TEST_F(MeetingJoin, organizerJoiningRunsTheMeeting) {
    const auto meeting = schedule();
    ASSERT_TRUE(meeting && meeting->getUri());
    auto bobCall = join(*bob, meeting->getUri());
    ASSERT_TRUE(drive([&] { return bobCall->getConference() && allPresent(*bobCall->getConference(), 1); }));
    const auto bobSide = bobCall->getConference();
    EXPECT_TRUE(othersIn(*bobSide).empty()) << "the organiser is not there yet";
    // bob came first, yet being first does not make him an administrator.
    EXPECT_FALSE(bobSide->getMe()->isAdmin());

    auto aliceCall = join(*alice, meeting->getUri());
    ASSERT_TRUE(drive([&] {
        return aliceCall->getConference() && allPresent(*aliceCall->getConference(), 2) && allPresent(*bobSide, 2);
    }));
    EXPECT_TRUE(aliceCall->getConference()->getMe()->isAdmin());
    // Kept in a variable so that begin(), end() and the iterator found belong to the same list.
    const auto others = bobSide->getParticipantList();
    const auto aliceAtBob = std::find_if(others.begin(), others.end(),
                                         [](const auto &p) { return p->getAddress()->getUsername() == "alice"; });
    ASSERT_NE(aliceAtBob, others.end());
    // alice's role is checked on both sides: in her own conference above, and here as bob's engine
    // was told it.
    EXPECT_TRUE((*aliceAtBob)->isAdmin());
    hangUpAll();
}

// A group call's address works like a meeting's: calling it joins the running conference, for those invited.
TEST_F(MeetingJoin, callingAGroupCallsAddressJoinsIt) {
    std::shared_ptr<Conference> aliceSide;
    auto bobCall = groupCallWith(*bob, aliceSide);
    ASSERT_TRUE(bobCall);
    ASSERT_EQ(bobCall->accept(), 0);
    // Two devices are alice and bob; the group call is running before carol tries it.
    ASSERT_TRUE(drive([&] { return allPresent(*aliceSide, 2); }));
    ASSERT_TRUE(aliceSide->getConferenceAddress());

    // Carol, not invited, is turned away; invited, she may turn the focus's call down and call in later.
    auto uninvited = join(*carol, aliceSide->getConferenceAddress());
    // The refused call runs to its end first, so it is over when the focus calls carol below.
    ASSERT_TRUE(drive([&] { return uninvited->getState() == State::Released; }));
    EXPECT_FALSE(uninvited->getConference());
    // Adding carol makes the focus ring her, and also puts her among those who may call in.
    ASSERT_EQ(aliceSide->addParticipant(carol->address(*kamailio)), 0);
    // Her recorder already holds the refused call, so the wait is for a newer one that rings.
    ASSERT_TRUE(drive([&] {
        return carol->recorder->last() != uninvited && carol->recorder->last()->getState() == State::IncomingReceived;
    }));
    auto ringing = carol->recorder->last();
    // Declining ends this one call but does not withdraw the invitation, as the next join shows.
    ASSERT_EQ(ringing->decline(Reason::Declined), 0);
    ASSERT_TRUE(drive([&] { return ringing->getState() == State::Released; }));

    auto carolCall = join(*carol, aliceSide->getConferenceAddress());
    ASSERT_TRUE(drive([&] {
        return carolCall->getConference() && allPresent(*carolCall->getConference(), 3) && allPresent(*aliceSide, 3);
    })) << kamailio->log();
    EXPECT_EQ(othersIn(*aliceSide), (std::set<std::string>{"bob", "carol"}));
    EXPECT_EQ(othersIn(*carolCall->getConference()), (std::set<std::string>{"alice", "bob"}));
    // One for the focus's call she turned down, one for her own.
    EXPECT_EQ(watchers[carol.get()]->conferences.size(), 2u);
    hangUpAll();
}

// One way for the server to turn a call down, with the reason the caller's engine must report for
// it.
struct Refusal {
    const char *name;
    // The meeting was cancelled (the server answers 410), or its address names none (404).
    bool cancelled;
    Reason reason;
};

// gtest finds this by its name and argument type, and prints the case's name instead of the bytes
// of the struct.
void PrintTo(const Refusal &refusal, std::ostream *out) {
    *out << refusal.name;
}

// Adds the parameter through WithParamInterface, because TestWithParam would bring in a second
// ::testing::Test beside the fixture's.
class RefusedMeetingCall : public MeetingJoin, public ::testing::WithParamInterface<Refusal> {};

// A call to a meeting the server does not hold ends in Error with the server's reason, with no conference.
TEST_P(RefusedMeetingCall, endsInErrorWithoutConference) {
    const auto meeting = schedule();
    ASSERT_TRUE(meeting && meeting->getUri());
    // A copy, since the username may be changed below and the meeting must keep its real address.
    auto uri = meeting->getUri()->clone();
    if (GetParam().cancelled) {
        cancel(meeting);
        // The call must find the meeting gone, so the server's own count is awaited as well as the
        // scheduler's answer.
        ASSERT_TRUE(drive([&] { return focus->conferenceCount() == 0; }));
    } else {
        // The host stays the same, so the call still reaches the server and just the meeting's
        // name is unknown there.
        uri->setUsername("conf-000000000000");
    }
    auto call = join(*bob, uri);
    ASSERT_TRUE(drive([&] { return released(*bob); })) << kamailio->log();
    EXPECT_TRUE(bob->recorder->saw(State::Error));
    EXPECT_FALSE(bob->recorder->saw(State::Connected));
    EXPECT_EQ(call->getReason(), GetParam().reason);
    // Comparing the whole map also proves that bob had no other call that ended.
    EXPECT_EQ(watchers[bob.get()]->conferenceAtEnd, (std::map<std::shared_ptr<Call>, bool>{{call, false}}));
    EXPECT_TRUE(watchers[bob.get()]->conferences.empty());
    EXPECT_FALSE(call->getConference());
    // A refused call is logged too, but without the conference mark.
    ASSERT_EQ(bob->core->getCallLogs().size(), 1u);
    EXPECT_FALSE(bob->core->getCallLogs().front()->wasConference());
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedMeetingCall,
                         ::testing::Values(Refusal{"cancelledMeeting", true, Reason::Gone},
                                           Refusal{"unknownMeeting", false, Reason::NotFound}),
                         [](const auto &info) { return std::string(info.param.name); });

// The ways a call comes about: calling a meeting, being called by the focus and answering or
// declining, and calling another user directly.
enum class Scenario { JoinMeeting, AnsweredGroupCall, DeclinedGroupCall, OrdinaryCall };

struct LogCase {
    const char *name;
    Scenario scenario;
    // Whose log is read, and whether it says conference.
    std::vector<std::pair<std::string, bool>> expected;
};

void PrintTo(const LogCase &c, std::ostream *out) {
    *out << c.name;
}

// Each case makes its calls in one branch of the switch, and the shared loops then read the logs
// of the users it names.
class ConferenceCallLog : public MeetingJoin, public ::testing::WithParamInterface<LogCase> {};

// The log of a call with a focus says conference, also once the engine has restarted; an ordinary call's does not.
TEST_P(ConferenceCallLog, isMarkedAndStaysMarked) {
    const auto &c = GetParam();
    // Declared outside the switch, so alice's conference is still held while the logs are read.
    std::shared_ptr<Conference> groupCall;
    switch (c.scenario) {
    case Scenario::JoinMeeting: {
        const auto meeting = schedule();
        ASSERT_TRUE(meeting && meeting->getUri());
        auto call = join(*bob, meeting->getUri());
        ASSERT_TRUE(drive([&] { return call->getState() == State::StreamsRunning; })) << kamailio->log();
        call->terminate();
        break;
    }
    case Scenario::AnsweredGroupCall: {
        auto call = groupCallWith(*bob, groupCall);
        ASSERT_TRUE(call);
        ASSERT_EQ(call->accept(), 0);
        ASSERT_TRUE(drive([&] { return allPresent(*groupCall, 2); }));
        // Both ends are closed: alice's conference and bob's call from the focus.
        groupCall->terminate();
        call->terminate();
        break;
    }
    case Scenario::DeclinedGroupCall: {
        auto call = groupCallWith(*bob, groupCall);
        ASSERT_TRUE(call);
        ASSERT_EQ(call->decline(Reason::Declined), 0);
        // bob's call is over before alice's side is ended, so it ends through his decline and not
        // through hers.
        ASSERT_TRUE(drive([&] { return released(*bob); }));
        groupCall->terminate();
        break;
    }
    case Scenario::OrdinaryCall: {
        auto call = bob->core->inviteAddressWithParams(carol->address(*kamailio), bob->core->createCallParams(nullptr));
        ASSERT_TRUE(call);
        ASSERT_TRUE(drive([&] { return carol->recorder->saw(State::IncomingReceived); })) << kamailio->log();
        ASSERT_EQ(carol->recorder->last()->accept(), 0);
        ASSERT_TRUE(drive([&] { return call->getState() == State::StreamsRunning; }));
        call->terminate();
        break;
    }
    }
    for (const auto &[user, conference] : c.expected) {
        // Any name other than alice or bob stands for carol, so a misspelt user in the table would
        // read carol's log.
        CallParty &party = user == "alice" ? *alice : user == "bob" ? *bob : *carol;
        // The log is read after the call is Released, when nothing more can happen to it.
        ASSERT_TRUE(drive([&] { return released(party); })) << user;
        ASSERT_EQ(party.recorder->calls.size(), 1u) << user;
        EXPECT_EQ(party.recorder->calls.front()->getCallLog()->wasConference(), conference) << user;
    }
    // A second loop, so that the checks needing running engines are done for all users before the
    // first engine stops.
    for (const auto &[user, conference] : c.expected) {
        CallParty &party = user == "alice" ? *alice : user == "bob" ? *bob : *carol;
        // The old engine stops before a new one opens the same folder. The new one made no calls,
        // so the log it shows comes from what was stored.
        party.core->stop();
        auto again = makeCore(party.folder);
        ASSERT_EQ(again->start(), 0);
        const auto logs = again->getCallLogs();
        ASSERT_EQ(logs.size(), 1u) << user;
        EXPECT_EQ(logs.front()->wasConference(), conference) << user << " after a restart";
        again->stop();
    }
}

// alice is listed for the answered group call, as her own call to the focus must carry the mark
// too. In the ordinary call neither the caller nor the called may have it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConferenceCallLog,
    ::testing::Values(LogCase{"callToAMeeting", Scenario::JoinMeeting, {{"bob", true}}},
                      LogCase{"groupCallFromTheFocus", Scenario::AnsweredGroupCall, {{"bob", true}, {"alice", true}}},
                      LogCase{"declinedCallFromTheFocus", Scenario::DeclinedGroupCall, {{"bob", true}}},
                      LogCase{"ordinaryCall", Scenario::OrdinaryCall, {{"bob", false}, {"carol", false}}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace parlovox::test
