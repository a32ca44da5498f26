/*
 * Three parties and a conference server are played through group calls on one thread, so nothing
 * moves forward unless drive() keeps iterating the cores and stepping the server. The fixture
 * registers the parties, and answerAndSettle() then carries a freshly created conference to the
 * point where each side lists three present devices. It leaves the sides in conferences in the
 * order of parties(), and the tests index by that order. From there a test acts on one side and
 * drives until the others show the effect. A derived fixture runs the same steps with the
 * conference hosted by alice's engine.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

#include <parlovox/call_log.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_info.hh>

#include "focus/focus_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

// Keeps the conferences a core told about.
class ConferenceWatcher : public CoreListener {
public:
    void onConferenceStateChanged(const std::shared_ptr<Core> &, const std::shared_ptr<Conference> &conference,
                                  Conference::State state) override {
        // One conference reports many states, so it is kept once, compared by pointer. The two
        // lists therefore do not run in parallel: one conference passing through two states gives
        // one conference and two states.
        if (std::find(conferences.begin(), conferences.end(), conference) == conferences.end())
            conferences.push_back(conference);
        states.push_back(state);
    }
    std::vector<std::shared_ptr<Conference>> conferences;
    std::vector<Conference::State> states;
};

// Counts what one conference tells its listeners.
class ConferenceEvents : public ConferenceListener {
public:
    void onParticipantDeviceAdded(const std::shared_ptr<Conference> &,
                                  const std::shared_ptr<ParticipantDevice> &) override {
        ++devicesAdded;
    }
    void onParticipantDeviceRemoved(const std::shared_ptr<Conference> &,
                                    const std::shared_ptr<const ParticipantDevice> &device) override {
        // The device itself is kept, not a count, because the test reads its address and its
        // isInConference() after the conference has dropped it. The shared pointer keeps it alive
        // until then.
        removed.push_back(device);
    }
    void onParticipantAdminStatusChanged(const std::shared_ptr<Conference> &,
                                         const std::shared_ptr<const Participant> &) override {
        ++adminChanges;
    }
    void onActiveSpeakerParticipantDevice(const std::shared_ptr<Conference> &,
                                          const std::shared_ptr<const ParticipantDevice> &) override {
        ++speakerChanges;
    }
    // Counted apart from the single changes, so a test can tell a complete state from the updates
    // that follow it.
    void onFullStateReceived(const std::shared_ptr<Conference> &) override { ++fullStates; }
    void onSubjectChanged(const std::shared_ptr<Conference> &, const std::string &subject) override {
        subjects.push_back(subject);
    }
    std::vector<std::string> subjects;
    int devicesAdded = 0;
    int adminChanges = 0;
    int speakerChanges = 0;
    int fullStates = 0;
    std::vector<std::shared_ptr<const ParticipantDevice>> removed;
};

// Derived fixtures change the setup through localFocus(); everything else, including the server,
// stays the same for them.
class ConferenceClient : public ::testing::Test {
protected:
    // The order matters: the server needs the proxy, and the parties' configuration is built from
    // the server. A fatal failure here makes the framework skip the test body, so tests may rely
    // on all three parties being registered.
    void SetUp() override {
        kamailio = startThreeUserProxy();
        focus = startFocus(*kamailio);
        ASSERT_TRUE(focus);
        // With localFocus() the accounts get no factory lines, yet the server still runs: drive()
        // steps it, and a test checks that it hosts nothing.
        const std::string factory = localFocus() ? std::string() : conferenceFactoryLines(*focus);
        alice = std::make_unique<CallParty>(*kamailio, "alice", "alice-secret-1", 0, factory);
        bob = std::make_unique<CallParty>(*kamailio, "bob", "bob-secret-2", 1100, factory);
        carol = std::make_unique<CallParty>(*kamailio, "carol", "carol-secret-3", 0, factory);
        for (auto *party : parties()) {
            auto watcher = std::make_shared<ConferenceWatcher>();
            party->core->addListener(watcher);
            watchers.push_back(watcher);
        }
        // Registration needs the cores iterated, so it is waited for with drive(). The proxy's log
        // is printed when it does not complete.
        ASSERT_TRUE(drive([&] { return alice->registered() && bob->registered() && carol->registered(); }))
            << kamailio->log();
    }

    // No factory on the accounts: the conference is hosted and mixed by the creator's own engine.
    virtual bool localFocus() const { return false; }
    // The order is a contract: index 0 is alice, 1 is bob and 2 is carol, and conferences[i]
    // belongs to parties()[i].
    std::vector<CallParty *> parties() { return {alice.get(), bob.get(), carol.get()}; }

    // The condition is tested before the first round, so one that already holds returns without
    // iterating anything. It is called again on every round and may therefore collect values as it
    // goes, as answerAndSettle() does. With the 5 ms sleep, the default 10 s allows at most about
    // 2000 rounds.
    bool drive(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            // The condition gets one last evaluation at the deadline, and that result is the
            // answer. The steady clock keeps the timeout independent of changes to the system
            // time.
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            for (auto *party : {alice.get(), bob.get(), carol.get()})
                if (party)
                    party->core->iterate();
            // The server has no thread of its own here. Without this step the parties would
            // iterate but the conference would not advance.
            focus->step(0ms);
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // Answers the focus's calls on bob and carol and waits for the three conferences to be complete.
    void answerAndSettle(const std::shared_ptr<Conference> &aliceSide) {
        for (auto *party : {bob.get(), carol.get()}) {
            // Both parties may already have other calls, as in the merge test, where alice called
            // them directly. The wait therefore looks through all of the party's calls for a
            // ringing one whose remote address carries isfocus, the SIP mark of a conference
            // server.
            ASSERT_TRUE(drive([&] {
                for (const auto &call : party->recorder->calls)
                    if (call->getState() == State::IncomingReceived && call->getRemoteAddress()->hasUriParam("isfocus"))
                        return true;
                return false;
            })) << party->user;
            // The state check leaves alone the direct calls answered earlier: they are past
            // IncomingReceived, so accept() is not asked of them a second time.
            for (const auto &call : party->recorder->calls) {
                if (call->getState() == State::IncomingReceived) {
                    ASSERT_EQ(call->accept(), 0);
                }
            }
        }
        // Alice's side is known from the start. The other two slots are filled inside the wait
        // below, since the conference of an answered call may appear only after some rounds.
        conferences = {aliceSide, nullptr, nullptr};
        ASSERT_TRUE(drive([&] {
            // Looked up afresh on each pass. When several calls of a party have a conference, the
            // last one in its list wins.
            for (size_t i = 1; i < 3; ++i)
                for (const auto &call : parties()[i]->recorder->calls)
                    if (auto conference = call->getConference())
                        conferences[i] = conference;
            // Three parties with one device each give three devices per side. The null check comes
            // first because slots 1 and 2 may still be empty on early passes.
            for (const auto &conference : conferences)
                if (!conference || conference->getState() != Conference::State::Created ||
                    conference->getParticipantDeviceList().size() != 3)
                    return false;
            // A listed device is not necessarily present yet, so the states are checked
            // separately: three sides times three devices, nine in all. Tests can then count on
            // every device being in the conference.
            for (const auto &conference : conferences)
                for (const auto &device : conference->getParticipantDeviceList())
                    if (device->getState() != ParticipantDevice::State::Present)
                        return false;
            return true;
        }));
    }

    // A missing device or participant yields a name no party has. Conditions can thus compare the
    // active speaker before there is one and simply try again.
    std::string deviceOwner(const std::shared_ptr<ParticipantDevice> &device) {
        return device && device->getParticipant() ? device->getParticipant()->getAddress()->getUsername() : "";
    }

    // Members are destroyed in reverse order, so the conferences and parties go before the server,
    // and the server before the proxy. Keep the proxy declared first.
    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::unique_ptr<focus::FocusServer> focus;
    std::unique_ptr<CallParty> alice, bob, carol;
    std::vector<std::shared_ptr<ConferenceWatcher>> watchers;
    std::vector<std::shared_ptr<Conference>> conferences;
};

// Alice starts a group call with bob and carol: everyone sees the same members and devices, its own device
// first; the one talking is the active speaker everywhere; a new admin removes someone; leaving and entering
// put a device on hold and back; the focus ends the conference when the last one leaves.
TEST_F(ConferenceClient, groupCallThroughTheFocus) {
    auto params = alice->core->createConferenceParams(nullptr);
    params->setSubject("Planning");
    auto conference = alice->core->createConferenceWithParams(params);
    ASSERT_TRUE(conference);
    auto events = std::make_shared<ConferenceEvents>();
    // Attached before anyone is invited, so that the first full state and the first subject are
    // counted too.
    conference->addListener(events);
    ASSERT_EQ(conference->inviteParticipants({bob->address(*kamailio), carol->address(*kamailio)}, nullptr), 0);
    answerAndSettle(conference);
    // The count is exact: bob and carol joining must reach alice as updates, not as further full
    // states.
    EXPECT_EQ(events->fullStates, 1);
    EXPECT_EQ(conference->getSubject(), "Planning");
    ASSERT_TRUE(conference->getConferenceAddress());
    ASSERT_TRUE(conference->getCall());
    // The link must hold both ways: the conference knows its call, and that call leads back to the
    // same object.
    EXPECT_EQ(conference->getCall()->getConference(), conference);

    for (size_t i = 0; i < 3; ++i) {
        const auto &side = conferences[i];
        const auto devices = side->getParticipantDeviceList();
        EXPECT_EQ(deviceOwner(devices.front()), parties()[i]->user) << "local device first";
        ASSERT_TRUE(side->getMe());
        EXPECT_EQ(side->getMe()->getAddress()->getUsername(), parties()[i]->user);
        std::set<std::string> names;
        // The list holds the others, not the local member, who is found through getMe(). The
        // server may be listed as well and is skipped. For i = 1 the names must be exactly alice
        // and carol.
        for (const auto &participant : side->getParticipantList())
            if (!participant->isFocus())
                names.insert(participant->getAddress()->getUsername());
        std::set<std::string> others{"alice", "bob", "carol"};
        others.erase(parties()[i]->user);
        EXPECT_EQ(names, others);
        std::set<std::string> addresses;
        for (const auto &device : devices) {
            addresses.insert(device->getAddress()->asStringUriOnly());
            EXPECT_EQ(device->getState(), ParticipantDevice::State::Present);
            // Each hop to the focus has its own SRTP keys.
            EXPECT_EQ(device->getSecurityLevel(), SecurityLevel::PointToPointEncrypted);
        }
        std::set<std::string> aliceAddresses;
        for (const auto &device : conference->getParticipantDeviceList())
            aliceAddresses.insert(device->getAddress()->asStringUriOnly());
        // Compared as sets because each side puts its own device first, so the lists differ in
        // order while naming the same devices.
        EXPECT_EQ(addresses, aliceAddresses);
    }
    EXPECT_TRUE(conference->getMe()->isAdmin());

    // Bob plays a tone: he is the active speaker on every side.
    ASSERT_TRUE(drive([&] {
        for (const auto &side : conferences)
            if (deviceOwner(side->getActiveSpeakerParticipantDevice()) != "bob")
                return false;
        return true;
    }));
    // Only a lower bound, since the speaker may change more than once before every side agrees on
    // bob.
    EXPECT_GE(events->speakerChanges, 1);
    EXPECT_TRUE(conferences[1]->getActiveSpeakerParticipantDevice()->getIsSpeaking());

    // Alice renames the call: every side hears of it.
    auto bobEvents = std::make_shared<ConferenceEvents>();
    // Attached after the first subject is known, so bob's list must hold the new subject alone.
    // Alice's listener was there from the start and may hold the earlier one too, hence only its
    // last entry is compared.
    conferences[1]->addListener(bobEvents);
    ASSERT_EQ(conference->setSubject("Planning, part two"), 0);
    ASSERT_TRUE(drive([&] { return conferences[1]->getSubject() == "Planning, part two"; }));
    EXPECT_EQ(bobEvents->subjects, std::vector<std::string>{"Planning, part two"});
    EXPECT_EQ(events->subjects.back(), "Planning, part two");

    // Alice makes bob an admin; bob removes carol.
    std::shared_ptr<Participant> bobAtAlice;
    // A participant object belongs to the conference it came from. Bob is looked up in alice's
    // conference here, and carol later in bob's, because each is passed back to that same
    // conference.
    for (const auto &participant : conference->getParticipantList())
        if (participant->getAddress()->getUsername() == "bob")
            bobAtAlice = participant;
    ASSERT_TRUE(bobAtAlice);
    conference->setParticipantAdminStatus(bobAtAlice, true);
    // Bob's own side must know he is an admin before he removes anyone. The second half checks
    // that the participant object alice already holds is updated.
    ASSERT_TRUE(drive([&] { return conferences[1]->getMe()->isAdmin() && bobAtAlice->isAdmin(); }));
    EXPECT_GE(events->adminChanges, 1);
    std::shared_ptr<Participant> carolAtBob;
    for (const auto &participant : conferences[1]->getParticipantList())
        if (participant->getAddress()->getUsername() == "carol")
            carolAtBob = participant;
    ASSERT_TRUE(carolAtBob);
    ASSERT_EQ(conferences[1]->removeParticipant(carolAtBob), 0);
    ASSERT_TRUE(drive([&] {
        return conference->getParticipantDeviceList().size() == 2 &&
               conferences[2]->getState() == Conference::State::Terminated;
    }));
    // Exactly one removal may be reported; a repeated notice for carol's device would fail here.
    ASSERT_EQ(events->removed.size(), 1u);
    EXPECT_EQ(events->removed.front()->getAddress()->getUsername(), "carol");
    EXPECT_FALSE(events->removed.front()->isInConference());

    // Alice leaves for a moment: bob sees her device on hold, then back.
    ASSERT_EQ(conference->leave(), 0);
    // Searched again on every call, and null when alice has no device in bob's list. The first
    // wait tests for null; the later uses rely on leave() putting the device on hold without
    // removing it.
    const auto aliceAtBob = [&] {
        for (const auto &device : conferences[1]->getParticipantDeviceList())
            if (deviceOwner(device) == "alice")
                return device;
        return std::shared_ptr<ParticipantDevice>();
    };
    ASSERT_TRUE(drive([&] { return aliceAtBob() && aliceAtBob()->getState() == ParticipantDevice::State::OnHold; }));
    EXPECT_FALSE(aliceAtBob()->isInConference());
    // Bob's view does not tell whether alice's own call has finished pausing. Waiting for Paused
    // lets enter() start from a completed hold.
    ASSERT_TRUE(drive([&] { return conference->getCall()->getState() == State::Paused; }));
    ASSERT_EQ(conference->enter(), 0);
    ASSERT_TRUE(drive([&] { return aliceAtBob()->getState() == ParticipantDevice::State::Present; }));

    // The last ones leave: the focus ends the conference.
    conference->terminate();
    conferences[1]->terminate();
    // Carol was removed earlier, so with these two gone nobody is left. Both the server's count
    // and the two sides must show the end.
    ASSERT_TRUE(drive([&] {
        return focus->conferenceCount() == 0 && conference->getState() == Conference::State::Terminated &&
               conferences[1]->getState() == Conference::State::Terminated;
    }));
}

// Two running calls of alice become one conference: bob and carol are called in, and their calls with alice end.
TEST_F(ConferenceClient, mergesRunningCalls) {
    // Index 0 is the call with bob and index 1 the one with carol, in the order of the loop.
    std::vector<std::shared_ptr<Call>> direct;
    for (auto *peer : {bob.get(), carol.get()}) {
        auto call =
            alice->core->inviteAddressWithParams(peer->address(*kamailio), alice->core->createCallParams(nullptr));
        ASSERT_TRUE(call);
        ASSERT_TRUE(drive([&] { return peer->recorder->saw(State::IncomingReceived); })) << kamailio->log();
        ASSERT_EQ(peer->recorder->last()->accept(), 0);
        ASSERT_TRUE(drive([&] { return call->getState() == State::StreamsRunning; }));
        direct.push_back(call);
    }
    // Gives the merge a paused call to take in, beside the one with carol.
    direct[0]->pause();
    ASSERT_TRUE(drive([&] { return direct[0]->getState() == State::Paused; }));

    auto conference = alice->core->createConferenceWithParams(alice->core->createConferenceParams(nullptr));
    ASSERT_TRUE(conference);
    ASSERT_EQ(conference->addParticipants({direct.begin(), direct.end()}), 0);
    answerAndSettle(conference);
    ASSERT_TRUE(
        drive([&] { return direct[0]->getState() == State::Released && direct[1]->getState() == State::Released; }));
    // Alice had two direct calls and one to the conference, and bob one of each. With the direct
    // ones released, each is left with the conference call.
    EXPECT_EQ(alice->core->getCallsNb(), 1);
    EXPECT_EQ(bob->core->getCallsNb(), 1);
    EXPECT_EQ(conference->getParticipantDeviceList().size(), 3u);
}

// The history tells a group call by its subject: the creator placed it, though the focus is the one that calls
// her, and the invitees received it. Calling the ended conference back is logged under the same conference.
TEST_F(ConferenceClient, groupCallIsLoggedUnderItsSubjectAndDirection) {
    auto params = alice->core->createConferenceParams(nullptr);
    params->setSubject("Planning");
    auto conference = alice->core->createConferenceWithParams(params);
    ASSERT_TRUE(conference);
    ASSERT_EQ(conference->inviteParticipants({bob->address(*kamailio), carol->address(*kamailio)}, nullptr), 0);
    answerAndSettle(conference);
    // Taken while the conference is running, as it is needed after the end, both to compare with
    // the logs and to call back.
    const auto conferenceAddress = conference->getConferenceAddress();
    ASSERT_TRUE(conferenceAddress);
    for (auto &side : conferences)
        side->terminate();
    ASSERT_TRUE(drive([&] { return focus->conferenceCount() == 0 && alice->core->getCallsNb() == 0; }));

    const struct {
        CallParty *party;
        Call::Dir dir;
    } expected[] = {
        {alice.get(), Call::Dir::Outgoing}, {bob.get(), Call::Dir::Incoming}, {carol.get(), Call::Dir::Incoming}};
    for (const auto &[party, dir] : expected) {
        const auto logs = party->core->getCallLogs();
        // Creating, being called by the server and joining must together leave a single entry, for
        // alice as well.
        ASSERT_EQ(logs.size(), 1u) << party->user;
        const auto &log = logs.front();
        EXPECT_TRUE(log->wasConference()) << party->user;
        EXPECT_EQ(log->getDir(), dir) << party->user;
        EXPECT_TRUE(log->getRemoteAddress()->weakEqual(conferenceAddress)) << party->user;
        EXPECT_EQ(log->getLocalAddress()->getUsername(), party->user);
        const auto info = log->getConferenceInfo();
        ASSERT_TRUE(info) << party->user;
        EXPECT_EQ(info->getSubject(), "Planning") << party->user;
        ASSERT_TRUE(info->getUri());
        EXPECT_TRUE(info->getUri()->weakEqual(conferenceAddress)) << party->user;
    }

    auto again =
        alice->core->inviteAddressWithParams(conferenceAddress->clone(), alice->core->createCallParams(nullptr));
    ASSERT_TRUE(again);
    // The server no longer has this conference, so the call is expected to run to Released without
    // anyone answering.
    ASSERT_TRUE(drive([&] { return again->getState() == State::Released; }));
    const auto logs = alice->core->getCallLogs();
    // One entry from the group call and one from calling back; the newest comes first. The new
    // entry did not succeed, yet it must still carry the conference's subject.
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs.front()->getStatus(), Call::Status::Success);
    EXPECT_TRUE(logs.front()->wasConference());
    EXPECT_EQ(logs.front()->getDir(), Call::Dir::Outgoing);
    ASSERT_TRUE(logs.front()->getConferenceInfo());
    EXPECT_EQ(logs.front()->getConferenceInfo()->getSubject(), "Planning");
}

// Each member is shown everywhere by the name he gave his account, though the focus called him by his address
// alone: on his participant, on each of his devices, and in the state a member who subscribes later gets.
TEST_F(ConferenceClient, eachMemberIsShownByTheNameOfHisOwnAccount) {
    // Keyed by user name. Carol's name contains quotes, so it also has to survive quoting inside a
    // SIP display name.
    const std::map<std::string, std::string> names{
        {"alice", "Alice Brand"}, {"bob", "Bob Marsh"}, {"carol", "Carol \"CJ\" Fenn"}};
    for (auto *party : parties()) {
        auto params = party->account->getParams()->clone();
        auto identity = party->address(*kamailio);
        ASSERT_EQ(identity->setDisplayName(names.at(party->user)), 0);
        params->setIdentityAddress(identity);
        ASSERT_EQ(party->account->setParams(params), 0);
    }
    ASSERT_TRUE(drive([&] { return alice->registered() && bob->registered() && carol->registered(); }));
    auto conference = alice->core->createConferenceWithParams(alice->core->createConferenceParams(nullptr));
    ASSERT_TRUE(conference);
    ASSERT_EQ(conference->inviteParticipants({bob->address(*kamailio), carol->address(*kamailio)}, nullptr), 0);
    answerAndSettle(conference);

    const auto nameOf = [](const std::shared_ptr<const Participant> &participant) {
        return participant && participant->getAddress() ? participant->getAddress()->getDisplayName() : "";
    };
    // The focus test comes first in the condition because names.at() throws for a user name that
    // is not in the map. Participants, devices and getMe() are checked separately: the participant
    // list leaves out the local member, while the device list includes him.
    const auto allNamed = [&] {
        for (const auto &side : conferences) {
            for (const auto &participant : side->getParticipantList())
                if (!participant->isFocus() &&
                    nameOf(participant) != names.at(participant->getAddress()->getUsername()))
                    return false;
            for (const auto &device : side->getParticipantDeviceList())
                if (nameOf(device->getParticipant()) != names.at(deviceOwner(device)))
                    return false;
            if (nameOf(side->getMe()) != names.at(side->getMe()->getAddress()->getUsername()))
                return false;
        }
        return true;
    };
    // Names may arrive after the conferences are complete, so they get their own wait. A failure
    // does not stop the test, which lets the loop below report which name is wrong and on whose
    // side.
    EXPECT_TRUE(drive(allNamed, 5s));
    for (const auto &side : conferences) {
        for (const auto &participant : side->getParticipantList()) {
            if (!participant->isFocus()) {
                EXPECT_EQ(nameOf(participant), names.at(participant->getAddress()->getUsername()))
                    << "as " << side->getMe()->getAddress()->getUsername() << " sees it";
            }
        }
    }

    // The names are the members' alone: the focus keeps no name of its own and the URIs stay as they were.
    for (const auto &participant : conference->getParticipantList()) {
        if (participant->isFocus()) {
            EXPECT_EQ(nameOf(participant), "");
        } else {
            // The display name must not leak into the URI: for bob this is sip:bob@ followed by
            // the proxy's domain, with nothing added.
            EXPECT_EQ(participant->getAddress()->asStringUriOnly(),
                      "sip:" + participant->getAddress()->getUsername() + "@" + kamailio->domain());
        }
    }
    for (auto &side : conferences)
        side->terminate();
    ASSERT_TRUE(drive([&] { return focus->conferenceCount() == 0; }));
}

// Runs the inherited setup and answerAndSettle() unchanged, so the same conditions must hold when
// a party's engine is the host.
class LocalConferenceClient : public ConferenceClient {
protected:
    // SetUp() reads this by virtual call, which works because the object is fully constructed by
    // then; a base constructor would not reach this override.
    bool localFocus() const override { return true; }
};

// Without a factory on the account, alice's engine hosts the group call itself: the others join it through the
// proxy and hear each other as with a server, and it ends with its last member.
TEST_F(LocalConferenceClient, groupCallMixedByTheCreatorsEngine) {
    auto conference = alice->core->createConferenceWithParams(alice->core->createConferenceParams(nullptr));
    ASSERT_TRUE(conference);
    ASSERT_EQ(conference->inviteParticipants({bob->address(*kamailio), carol->address(*kamailio)}, nullptr), 0);
    answerAndSettle(conference);
    EXPECT_EQ(focus->conferenceCount(), 0u) << "the server of the fixture stays out of it";
    // Bob being the active speaker on all three sides shows that the hosting engine detects who
    // talks and tells the others.
    ASSERT_TRUE(drive([&] {
        for (const auto &side : conferences)
            if (deviceOwner(side->getActiveSpeakerParticipantDevice()) != "bob")
                return false;
        return true;
    }));
    for (auto &side : conferences)
        side->terminate();
    // The server's conference count says nothing about a conference it does not host, so the end
    // is read from the state of each side.
    ASSERT_TRUE(drive([&] {
        for (const auto &side : conferences)
            if (side->getState() != Conference::State::Terminated)
                return false;
        return true;
    }));
}

} // namespace
} // namespace parlovox::test
