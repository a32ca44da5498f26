#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

#include <parlovox/call_params.hh>

#include "focus/focus_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

class GroupCall : public ::testing::Test {
protected:
    void SetUp() override {
        kamailio = startThreeUserProxy();
        focus = startFocus(*kamailio);
        ASSERT_TRUE(focus);
        ASSERT_TRUE(controller.valid());
        controller.throughProxy(*kamailio, Organiser, OrganiserPassword);
    }

    void join(std::optional<double> aliceTone, std::optional<double> bobTone, std::optional<double> carolTone) {
        alice = std::make_unique<CallParty>(*kamailio, "alice", "alice-secret-1", aliceTone);
        bob = std::make_unique<CallParty>(*kamailio, "bob", "bob-secret-2", bobTone);
        carol = std::make_unique<CallParty>(*kamailio, "carol", "carol-secret-3", carolTone);
        ASSERT_TRUE(drive([&] { return alice->registered() && bob->registered() && carol->registered(); }))
            << kamailio->log();

        // The controller creates the conference with the three of them as invitees: the focus calls them.
        const std::string boundary = "focus-test-boundary";
        creation =
            controller.invite(focus->audioVideoFactoryUri(), "multipart/mixed;boundary=" + boundary,
                              creationBody({entity("alice"), entity("bob"), entity("carol")}, boundary), "Weekly sync");
        ASSERT_TRUE(drive([&] { return controller.answer(creation) == 200; }))
            << "answer " << controller.answer(creation).value_or(0) << "\n"
            << kamailio->log();
        uri = controller.focusContact(creation);
        ASSERT_TRUE(controller.contactIsFocus(creation)) << uri;
        subscription = controller.subscribe(uri);

        for (auto *party : parties())
            ASSERT_TRUE(drive([&] { return party->recorder->saw(State::IncomingReceived); })) << party->user << "\n"
                                                                                              << kamailio->log();
        for (auto *party : parties())
            ASSERT_EQ(party->recorder->last()->accept(), 0);
        ASSERT_TRUE(drive([&] {
            for (auto *party : parties())
                if (party->recorder->last()->getState() != State::StreamsRunning)
                    return false;
            return true;
        }));
        ASSERT_TRUE(drive([&] {
            view.update(controller.notifications);
            return view.statusOf(entity("alice")) == "connected" && view.statusOf(entity("bob")) == "connected" &&
                   view.statusOf(entity("carol")) == "connected";
        }));
    }

    std::vector<CallParty *> parties() { return {alice.get(), bob.get(), carol.get()}; }
    std::string entity(const std::string &name) const { return "sip:" + name + "@" + kamailio->domain(); }

    bool drive(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            for (auto *party : {alice.get(), bob.get(), carol.get()})
                if (party)
                    party->core->iterate();
            focus->step(0ms);
            controller.step();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // Lets the media run: the condition is never met, the time is the bound.
    void run(std::chrono::milliseconds time) {
        drive([] { return false; }, time);
    }

    void hangUpAll() {
        for (auto *party : parties())
            if (party->recorder->last()->getState() != State::Released)
                party->recorder->last()->terminate();
        controller.bye(creation);
        ASSERT_TRUE(drive([&] {
            for (auto *party : parties())
                if (party->recorder->last()->getState() != State::Released)
                    return false;
            return focus->conferenceCount() == 0;
        }));
    }

    // A second of what the party heard at the end of its recording, and the recording's rate.
    std::vector<int16_t> lastSecondHeard(CallParty &party, int &rate) {
        party.core->stop();
        int channels = 0;
        std::vector<int16_t> heard;
        EXPECT_TRUE(media::readWavFile(party.output, rate, channels, heard));
        // The very end may hold the moments after the others hung up: a second before it is the conversation.
        const auto margin = static_cast<size_t>(rate / 2);
        if (heard.size() < static_cast<size_t>(rate) + margin)
            return {};
        return std::vector<int16_t>(heard.end() - rate - static_cast<long>(margin),
                                    heard.end() - static_cast<long>(margin));
    }

    // After hanging up: each party's recording ends with the tones of the two others, never its own.
    void expectEachHearsOnlyTheOthers() {
        const std::map<std::string, double> tones{{"alice", 700}, {"bob", 1100}, {"carol", 1500}};
        for (auto *party : parties()) {
            int rate = 0;
            const auto tail = lastSecondHeard(*party, rate);
            ASSERT_FALSE(tail.empty()) << party->user;
            for (const auto &[who, frequency] : tones) {
                const double power = goertzelPower(tail.data(), tail.size(), frequency, rate);
                if (who == party->user)
                    EXPECT_LT(power, 0.0005) << party->user << " hears itself";
                else
                    EXPECT_GT(power, 0.005) << party->user << " does not hear " << who;
            }
        }
    }

    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::unique_ptr<focus::FocusServer> focus;
    FocusController controller{""};
    std::unique_ptr<CallParty> alice, bob, carol;
    nua_handle_t *creation = nullptr;
    nua_handle_t *subscription = nullptr;
    std::string uri;
    ConferenceView view;
};

// A member is told to the others by the name he gives himself, its quotes and escapes taken off: from the INVITE
// he calls in with, or, when that named nobody, from his subscription.
TEST_F(GroupCall, aMemberIsToldByTheNameHeGivesHimself) {
    const std::string boundary = "focus-test-boundary";
    creation = controller.invite(focus->audioVideoFactoryUri(), "multipart/mixed;boundary=" + boundary,
                                 creationBody({}, boundary), "Names");
    ASSERT_TRUE(drive([&] { return controller.answer(creation) == 200; })) << kamailio->log();
    uri = controller.focusContact(creation);
    subscription = controller.subscribe(uri);
    const auto toldName = [&]() -> std::string {
        view.update(controller.notifications);
        const auto *user = view.user(entity(Organiser));
        return user && user->displayText ? *user->displayText : "(none)";
    };
    ASSERT_TRUE(drive([&] { return toldName() != "(none)" || view.user(entity(Organiser)); }));
    EXPECT_EQ(toldName(), "(none)");

    controller.nameItself(R"("Olive \"The Boss\" Grant")");
    controller.subscribe(uri);
    EXPECT_TRUE(drive([&] { return toldName() == R"(Olive "The Boss" Grant)"; })) << toldName();
    controller.nameItself(R"("Olive Grant")");
    auto second = controller.invite(focus->audioVideoFactoryUri(), "multipart/mixed;boundary=" + boundary,
                                    creationBody({}, boundary), "Names again");
    ASSERT_TRUE(drive([&] { return controller.answer(second) == 200; })) << kamailio->log();
    const std::string secondUri = controller.focusContact(second);
    ConferenceView secondView;
    const auto before = controller.notifications.size();
    controller.subscribe(secondUri);
    ASSERT_TRUE(drive([&] { return controller.notifications.size() > before; }));
    // The second conference's state came after the first's: only its own notifications are read.
    for (std::size_t i = before; i < controller.notifications.size(); ++i)
        if (controller.notifications[i].entity == secondUri)
            focus::applyConferenceChange(secondView.state, controller.notifications[i]);
    const auto *user = secondView.user(entity(Organiser));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->displayText.value_or("(none)"), "Olive Grant");
    controller.bye(second);
    controller.bye(creation);
    EXPECT_TRUE(drive([&] { return focus->conferenceCount() == 0; }));
}

struct Heard {
    const char *who;
    double own;
};

// Each participant hears the two others' tones, and never its own voice back.
TEST_F(GroupCall, eachHearsTheOthersAndNotItself) {
    ASSERT_NO_FATAL_FAILURE(join(700, 1100, 1500));
    // The focus offered each of them keys of their own.
    for (auto *party : parties())
        EXPECT_EQ(party->recorder->last()->getCurrentParams()->getMediaEncryption(), MediaEncryption::SRTP)
            << party->user;
    run(3s);

    ASSERT_EQ(controller.answer(subscription), 200);
    EXPECT_TRUE(view.consistent);
    EXPECT_EQ(view.state.subject.value_or(""), "Weekly sync");
    ASSERT_NO_FATAL_FAILURE(hangUpAll());
    expectEachHearsOnlyTheOthers();
}

// Participants who call in keep the encryption they offer: the focus ends SDES, DTLS-SRTP and ZRTP legs itself,
// each with keys of its own, and every one still hears the two others.
TEST_F(GroupCall, eachLegKeepsTheEncryptionItsParticipantOffers) {
    alice = std::make_unique<CallParty>(*kamailio, "alice", "alice-secret-1", 700);
    bob = std::make_unique<CallParty>(*kamailio, "bob", "bob-secret-2", 1100);
    carol = std::make_unique<CallParty>(*kamailio, "carol", "carol-secret-3", 1500);
    ASSERT_TRUE(drive([&] { return alice->registered() && bob->registered() && carol->registered(); }))
        << kamailio->log();
    const std::string boundary = "focus-test-boundary";
    creation = controller.invite(focus->audioVideoFactoryUri(), "multipart/mixed;boundary=" + boundary,
                                 creationBody({entity("alice"), entity("bob"), entity("carol")}, boundary), "Keys");
    ASSERT_TRUE(drive([&] { return controller.answer(creation) == 200; }))
        << "answer " << controller.answer(creation).value_or(0) << "\n"
        << kamailio->log();
    uri = controller.focusContact(creation);
    subscription = controller.subscribe(uri);
    for (auto *party : parties())
        ASSERT_TRUE(drive([&] { return party->recorder->saw(State::IncomingReceived); }));
    ASSERT_EQ(alice->recorder->last()->accept(), 0);
    // Bob and carol, invited, turn the focus's call down and call in themselves, with the encryption they choose.
    for (auto *party : {bob.get(), carol.get()})
        ASSERT_EQ(party->recorder->last()->decline(Reason::Declined), 0);
    ASSERT_TRUE(drive([&] {
        return bob->recorder->last()->getState() == State::Released &&
               carol->recorder->last()->getState() == State::Released;
    }));
    const std::map<CallParty *, MediaEncryption> asked{{bob.get(), MediaEncryption::DTLS},
                                                       {carol.get(), MediaEncryption::ZRTP}};
    for (const auto &[party, encryption] : asked) {
        auto params = party->core->createCallParams(nullptr);
        params->setMediaEncryption(encryption);
        ASSERT_TRUE(party->core->inviteAddressWithParams(Factory::get()->createAddress(uri), params));
    }
    const std::map<CallParty *, MediaEncryption> settled{
        {alice.get(), MediaEncryption::SRTP}, {bob.get(), MediaEncryption::DTLS}, {carol.get(), MediaEncryption::ZRTP}};
    ASSERT_TRUE(drive([&] {
        view.update(controller.notifications);
        for (const auto &[party, encryption] : settled) {
            const auto call = party->recorder->last();
            if (call->getState() != State::StreamsRunning ||
                call->getCurrentParams()->getMediaEncryption() != encryption ||
                view.statusOf(entity(party->user)) != "connected")
                return false;
        }
        return true;
    })) << kamailio->log();
    // Each handshake settled with the focus: ZRTP has a short authentication string to read out.
    ASSERT_TRUE(drive([&] {
        for (auto *party : {bob.get(), carol.get()})
            if (std::none_of(party->recorder->encryptionChanges.begin(), party->recorder->encryptionChanges.end(),
                             [](const auto &change) { return change.first; }))
                return false;
        return !carol->recorder->last()->getLocalAuthenticationToken().empty();
    }));
    run(3s);
    ASSERT_NO_FATAL_FAILURE(hangUpAll());
    expectEachHearsOnlyTheOthers();
}

// Every subscriber sees the same participants and devices; the one who talks becomes the active speaker; the
// focus silences a device; a participant an admin removes is gone; the conference ends with its last member.
TEST_F(GroupCall, focusTellsSpeakersMutesRemovesAndEnds) {
    ASSERT_NO_FATAL_FAILURE(join(0, 1100, 0));
    // The three devices, the organiser, and the focus itself.
    const auto *focusUser = view.user(uri);
    ASSERT_TRUE(focusUser) << uri;
    EXPECT_TRUE(focusUser->hasRole("focus"));
    EXPECT_TRUE(view.user(entity(Organiser))->hasRole("admin"));
    EXPECT_TRUE(view.user(entity("alice"))->hasRole("participant"));
    for (const char *name : {"alice", "bob", "carol"}) {
        const auto *endpoint = view.endpointOf(entity(name));
        ASSERT_TRUE(endpoint) << name;
        EXPECT_TRUE(endpoint->joiningTime.has_value());
        ASSERT_TRUE(endpoint->media && endpoint->media->size() == 2) << name;
        EXPECT_EQ(endpoint->media->front().type, "audio");
        // The focus offered video too; taken as the party's settings say: to watch, sending nothing.
        const auto &video = endpoint->media->back();
        EXPECT_EQ(video.type, "video");
        EXPECT_EQ(video.status, "recvonly");
        EXPECT_TRUE(video.srcId.has_value());
    }

    // Bob plays a tone: he speaks and is heard most.
    const std::string bobDevice = view.endpointOf(entity("bob"))->entity;
    ASSERT_TRUE(drive([&] {
        view.update(controller.notifications);
        return view.state.activeSpeaker.value_or("") == bobDevice;
    })) << view.state.activeSpeaker.value_or("none");
    EXPECT_TRUE(view.endpointOf(entity("bob"))->speaking.value_or(false));
    EXPECT_FALSE(view.endpointOf(entity("alice"))->speaking.value_or(true));
    EXPECT_FALSE(view.endpointOf(entity("carol"))->speaking.value_or(true));

    // A second subscription of the organiser gets, in one full state, what the first built from its changes.
    FocusController late("");
    late.throughProxy(*kamailio, Organiser, OrganiserPassword);
    late.subscribe(uri);
    ASSERT_TRUE(drive([&] {
        late.step();
        return !late.notifications.empty();
    }));
    view.update(controller.notifications);
    ConferenceView lateView;
    lateView.update(late.notifications);
    ASSERT_EQ(lateView.state.users.size(), view.state.users.size());
    for (const auto &user : view.state.users) {
        const auto *same = lateView.user(user.entity);
        ASSERT_TRUE(same) << user.entity;
        ASSERT_EQ(same->endpoints.size(), user.endpoints.size());
        for (size_t i = 0; i < user.endpoints.size(); ++i)
            EXPECT_EQ(same->endpoints[i].entity, user.endpoints[i].entity);
    }

    // The organiser mutes bob's device at the focus: the others stop hearing him.
    focus::ConferenceDocument mute;
    mute.entity = uri;
    mute.state = "partial";
    focus::UserEntry bobChange;
    bobChange.entity = entity("bob");
    bobChange.state = "partial";
    focus::EndpointEntry bobMuted;
    bobMuted.entity = bobDevice;
    bobMuted.state = "partial";
    bobMuted.muted = true;
    bobChange.endpoints.push_back(bobMuted);
    mute.users.push_back(bobChange);
    // Admin requests go inside the organiser's session with the focus.
    controller.infoIn(creation, std::string(focus::ConferenceInfoType), focus::writeConferenceDocument(mute));
    ASSERT_TRUE(drive([&] { return controller.infoAnswer(creation) == 200; }));
    ASSERT_TRUE(drive([&] {
        view.update(controller.notifications);
        return view.statusOf(entity("bob")) == "muted-via-focus";
    }));
    EXPECT_TRUE(view.endpointOf(entity("bob"))->muted.value_or(false));

    // The organiser makes alice an admin, and removes carol.
    focus::ConferenceDocument change;
    change.entity = uri;
    change.state = "partial";
    focus::UserEntry aliceAdmin;
    aliceAdmin.entity = entity("alice");
    aliceAdmin.state = "partial";
    aliceAdmin.roles = std::vector<std::string>{"admin"};
    focus::UserEntry carolGone;
    carolGone.entity = entity("carol");
    carolGone.state = "deleted";
    change.users = {aliceAdmin, carolGone};
    controller.infoIn(creation, std::string(focus::ConferenceInfoType), focus::writeConferenceDocument(change));
    ASSERT_TRUE(drive([&] { return controller.infoAnswer(creation) == 200; }));
    ASSERT_TRUE(drive([&] {
        view.update(controller.notifications);
        return !view.user(entity("carol")) && view.user(entity("alice"))->hasRole("admin") &&
               carol->recorder->last()->getState() == State::Released;
    }));
    run(2s);
    EXPECT_TRUE(view.consistent);
    ASSERT_NO_FATAL_FAILURE(hangUpAll());
    EXPECT_TRUE(drive([&] { return controller.terminated; }));

    // After the mute, alice heard nothing of bob's tone.
    int rate = 0;
    const auto tail = lastSecondHeard(*alice, rate);
    ASSERT_FALSE(tail.empty());
    EXPECT_LT(goertzelPower(tail.data(), tail.size(), 1100, rate), 0.0005);

    // The conference is over: it is gone, not unknown.
    auto again = controller.invite(uri, "application/sdp", silentOffer(9));
    EXPECT_TRUE(drive([&] { return controller.answer(again).has_value(); }));
    EXPECT_EQ(controller.answer(again), 410);
}

// A participant who hangs up is gone for the others, and can come back by calling the conference's address.
TEST_F(GroupCall, leavingAndComingBack) {
    ASSERT_NO_FATAL_FAILURE(join(std::nullopt, std::nullopt, std::nullopt));
    auto first = bob->recorder->last();
    ASSERT_EQ(first->terminate(), 0);
    ASSERT_TRUE(drive([&] {
        view.update(controller.notifications);
        return first->getState() == State::Released && !view.user(entity("bob"));
    }));
    EXPECT_EQ(focus->conferenceCount(), 1u);

    // He comes back offering video too: the focus takes both, and tells the others under which SSRC his camera
    // comes.
    auto params = bob->core->createCallParams(nullptr);
    params->enableVideo(true);
    auto back = bob->core->inviteAddressWithParams(Factory::get()->createAddress(uri), params);
    ASSERT_TRUE(back);
    ASSERT_TRUE(drive([&] {
        view.update(controller.notifications);
        return back->getState() == State::StreamsRunning && view.statusOf(entity("bob")) == "connected";
    }));
    EXPECT_TRUE(back->getCurrentParams()->videoEnabled());
    const auto *endpoint = view.endpointOf(entity("bob"));
    ASSERT_TRUE(endpoint && endpoint->media && endpoint->media->size() == 2);
    EXPECT_EQ(endpoint->media->back().status, "sendrecv");
    EXPECT_TRUE(endpoint->media->back().srcId.has_value());
    EXPECT_TRUE(view.consistent);

    // Holding the conference call shows the device on hold; resuming brings it back.
    ASSERT_EQ(back->pause(), 0);
    ASSERT_TRUE(drive([&] {
        view.update(controller.notifications);
        return view.statusOf(entity("bob")) == "on-hold";
    }));
    ASSERT_TRUE(drive([&] { return back->getState() == State::Paused; }));
    ASSERT_EQ(back->resume(), 0);
    ASSERT_TRUE(drive([&] {
        view.update(controller.notifications);
        return view.statusOf(entity("bob")) == "connected";
    }));
    ASSERT_NO_FATAL_FAILURE(hangUpAll());
}

} // namespace
} // namespace parlovox::test
