#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <thread>

#include <parlovox/call_params.hh>
#include <parlovox/conference.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/conference_scheduler.hh>

#include <testpeers/xvfb.hh>

#include "focus/focus_test_support.hh"
#include "video/coloured_window.hh"
#include "video/test_renderer.hh"
#include "video/video_devices.hh"
#include "video/video_test_support.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

// What each participant's camera shows, so that a receiver can tell whose picture it got: alice and carol the test
// pattern at two sizes, bob the still picture.
struct Camera {
    const char *user;
    const char *device;
    const char *size;
    int width;
};
constexpr Camera Cameras[] = {{"alice", video::TestPatternId, "qvga", 320},
                              {"bob", video::StillPictureId, "qvga", 320},
                              {"carol", video::TestPatternId, "qcif", 176}};

// Empty when the picture is the one that user's camera sends, else what differs.
std::string notFrom(const Camera &camera, const video::VideoFrame &frame) {
    if (frame.width() != camera.width)
        return "width " + std::to_string(frame.width());
    if (std::string(camera.device) == video::TestPatternId)
        return patternMismatch(frame);
    // The still picture: a light grey card in the middle, no colour.
    const auto middle = frame.at(frame.width() / 2, frame.height() / 2);
    const auto want = video::yuvOf(150, 150, 160);
    return std::abs(middle.y - want.y) < 24 && std::abs(middle.u - want.u) < 24 && std::abs(middle.v - want.v) < 24
               ? ""
               : "not the still picture";
}

class ConferenceVideo : public ::testing::Test {
protected:
    void SetUp() override { kamailio = startThreeUserProxy(); }

    // The focus, placing its calls with that encryption, and the three parties; bob plays a tone when bobSpeaks,
    // so that the focus hears him most.
    void makeParties(Conference::Layout layout, bool bobSpeaks, MediaEncryption encryption) {
        focus::FocusSettings settings;
        settings.outboundProxy = "sip:" + kamailio->address(testpeers::Transport::Udp);
        settings.mediaEncryption = encryption;
        std::string error;
        focus = focus::FocusServer::create(settings, error);
        ASSERT_TRUE(focus) << error;
        const std::string factory = conferenceFactoryLines(*focus);
        const std::map<std::string, std::string> passwords{
            {"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}, {"carol", "carol-secret-3"}};
        for (const auto &camera : Cameras) {
            const std::optional<double> tone =
                bobSpeaks ? std::optional<double>(std::string(camera.user) == "bob" ? 1100 : 0) : std::nullopt;
            auto party = std::make_unique<CallParty>(*kamailio, camera.user, passwords.at(camera.user), tone,
                                                     factory + "[video]\nsize=" + camera.size + "\n");
            party->core->setVideoDevice(camera.device);
            party->core->setDefaultConferenceLayout(layout);
            TestRenderer::registerWith(party->core);
            partyList.push_back(std::move(party));
        }
        ASSERT_TRUE(drive([&] {
            for (const auto &party : partyList)
                if (!party->registered())
                    return false;
            return true;
        })) << kamailio->log();
    }

    // Alice's group call with bob and carol, everyone with video in that layout.
    void start(Conference::Layout layout, bool bobSpeaks, MediaEncryption encryption = MediaEncryption::SRTP) {
        ASSERT_NO_FATAL_FAILURE(makeParties(layout, bobSpeaks, encryption));
        auto params = partyList[0]->core->createConferenceParams(nullptr);
        params->enableVideo(true);
        params->setSubject("Design review");
        conferences.push_back(partyList[0]->core->createConferenceWithParams(params));
        ASSERT_TRUE(conferences[0]);
        ASSERT_EQ(conferences[0]->inviteParticipants(
                      {partyList[1]->address(*kamailio), partyList[2]->address(*kamailio)}, nullptr),
                  0);
        // Bob and carol take the focus's call with video, in the same layout.
        for (size_t i = 1; i < 3; ++i) {
            auto &party = *partyList[i];
            ASSERT_TRUE(drive([&] { return party.recorder->saw(State::IncomingReceived); })) << party.user;
            auto accepted = party.core->createCallParams(nullptr);
            accepted->enableVideo(true);
            accepted->setConferenceVideoLayout(layout);
            ASSERT_EQ(party.recorder->last()->acceptWithParams(accepted), 0);
        }
        conferences.resize(3);
        ASSERT_NO_FATAL_FAILURE(settleAll());
    }

    // Alice schedules a meeting, then the three join it by calling its address with video in that layout.
    void joinMeeting(Conference::Layout layout, bool bobSpeaks) {
        ASSERT_NO_FATAL_FAILURE(makeParties(layout, bobSpeaks, MediaEncryption::SRTP));
        auto info = Factory::get()->createConferenceInfo();
        info->setOrganizer(partyList[0]->address(*kamailio));
        info->setSubject("Design review");
        info->setDateTime(std::time(nullptr));
        info->setDuration(60);
        auto scheduler = partyList[0]->core->createConferenceScheduler(partyList[0]->account);
        scheduler->setInfo(info);
        ASSERT_TRUE(drive([&] { return scheduler->getState() == ConferenceScheduler::State::Ready; }));
        meeting = scheduler->getInfo();
        const auto uri = meeting->getUri();
        for (const auto &party : partyList) {
            auto params = party->core->createCallParams(nullptr);
            params->enableVideo(true);
            params->setConferenceVideoLayout(layout);
            ASSERT_TRUE(party->core->inviteAddressWithParams(uri->clone(), params)) << party->user;
        }
        conferences.resize(3);
        ASSERT_NO_FATAL_FAILURE(settleAll());
    }

    // Waits until every side's conference lists the three devices, each with video.
    void settleAll() {
        ASSERT_TRUE(drive([&] {
            for (size_t i = 0; i < 3; ++i)
                for (const auto &call : partyList[i]->recorder->calls)
                    if (auto conference = call->getConference())
                        conferences[i] = conference;
            for (const auto &conference : conferences) {
                if (!conference || conference->getState() != Conference::State::Created ||
                    conference->getParticipantDeviceList().size() != 3)
                    return false;
                for (const auto &device : conference->getParticipantDeviceList())
                    if (!device->getStreamAvailability(StreamType::Video))
                        return false;
            }
            return true;
        }));
    }

    bool drive(const std::function<bool()> &condition, std::chrono::milliseconds timeout = 15s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            for (const auto &party : partyList)
                party->core->iterate();
            if (focus)
                focus->step(0ms);
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    static std::string ownerOf(const std::shared_ptr<ParticipantDevice> &device) {
        return device->getParticipant()->getAddress()->getUsername();
    }
    static const Camera &cameraOf(const std::string &user) {
        for (const auto &camera : Cameras)
            if (camera.user == user)
                return camera;
        std::abort();
    }

    // A renderer bound to each device of the other participants on one side, by owner.
    std::map<std::string, std::unique_ptr<TestRenderer>> bindOthers(size_t side) {
        std::map<std::string, std::unique_ptr<TestRenderer>> renderers;
        for (const auto &device : conferences[side]->getParticipantDeviceList()) {
            if (ownerOf(device) == partyList[side]->user)
                continue;
            auto *renderer = static_cast<TestRenderer *>(device->createNativeVideoWindowId());
            EXPECT_TRUE(renderer);
            device->setNativeVideoWindowId(renderer);
            bound.push_back(device);
            renderers[ownerOf(device)].reset(renderer);
        }
        return renderers;
    }

    // Drives until the renderer shows that user's camera; the last difference otherwise.
    std::string waitForCamera(TestRenderer &renderer, const std::string &user) {
        std::string mismatch = "no picture";
        drive([&] {
            if (auto frame = renderer.takeNewer())
                mismatch = notFrom(cameraOf(user), *frame);
            return mismatch.empty();
        });
        return mismatch;
    }

    // At side, with bob heard most: every other device's camera comes to its own renderer, for the side tiles, and
    // the call's own picture is bob's.
    void expectEveryCameraAndTheSpeakerOnTheCall(size_t side) {
        ASSERT_TRUE(drive([&] {
            const auto speaker = conferences[side]->getActiveSpeakerParticipantDevice();
            return speaker && ownerOf(speaker) == "bob";
        }));
        auto renderers = bindOthers(side);
        ASSERT_EQ(renderers.size(), 2u);
        for (auto &[owner, renderer] : renderers)
            EXPECT_EQ(waitForCamera(*renderer, owner), "") << owner << " at " << partyList[side]->user;
        auto call = conferences[side]->getCall();
        std::unique_ptr<TestRenderer> main(static_cast<TestRenderer *>(call->createNativeVideoWindowId()));
        ASSERT_TRUE(main);
        call->setNativeVideoWindowId(main.get());
        EXPECT_EQ(waitForCamera(*main, "bob"), "");
        call->setNativeVideoWindowId(nullptr);
    }

    void TearDown() override {
        for (const auto &device : bound)
            device->setNativeVideoWindowId(nullptr);
        for (const auto &conference : conferences)
            if (conference)
                conference->terminate();
        // A meeting outlives its members until its end: the organiser cancels it.
        if (meeting) {
            auto scheduler = partyList[0]->core->createConferenceScheduler(partyList[0]->account);
            scheduler->cancelConference(meeting);
            drive([&] { return scheduler->getState() == ConferenceScheduler::State::Ready; });
        }
        if (focus)
            drive([&] { return focus->conferenceCount() == 0; });
    }

    std::unique_ptr<testpeers::Kamailio> kamailio;
    std::unique_ptr<focus::FocusServer> focus;
    std::vector<std::unique_ptr<CallParty>> partyList;
    std::vector<std::shared_ptr<Conference>> conferences;
    std::vector<std::shared_ptr<ParticipantDevice>> bound;
    std::shared_ptr<ConferenceInfo> meeting;
};

// Tells the display errors of one device.
class DisplayErrors : public ParticipantDeviceListener {
public:
    void onVideoDisplayErrorOccurred(const std::shared_ptr<ParticipantDevice> &, int errorCode) override {
        errors.push_back(errorCode);
    }
    std::vector<int> errors;
};

// In the grid every side decodes the cameras of both others, each on the device the event package names; the
// local device shows our own camera.
TEST_F(ConferenceVideo, gridShowsEveryOtherDeviceOnItsOwnRenderer) {
    ASSERT_NO_FATAL_FAILURE(start(Conference::Layout::Grid, false));
    std::vector<std::map<std::string, std::unique_ptr<TestRenderer>>> renderers;
    for (size_t side = 0; side < 3; ++side)
        renderers.push_back(bindOthers(side));
    for (size_t side = 0; side < 3; ++side) {
        ASSERT_EQ(renderers[side].size(), 2u);
        for (auto &[owner, renderer] : renderers[side])
            EXPECT_EQ(waitForCamera(*renderer, owner), "") << owner << " at " << partyList[side]->user;
    }
    const auto own = conferences[0]->getParticipantDeviceList().front();
    ASSERT_EQ(ownerOf(own), "alice");
    std::unique_ptr<TestRenderer> ownRenderer(static_cast<TestRenderer *>(own->createNativeVideoWindowId()));
    own->setNativeVideoWindowId(ownRenderer.get());
    bound.push_back(own);
    EXPECT_EQ(waitForCamera(*ownRenderer, "alice"), "");

    // A pointer that is no renderer of ours is never drawn into, and the device says so.
    const auto carolAtAlice =
        std::find_if(bound.begin(), bound.end(), [](const auto &device) { return ownerOf(device) == "carol"; });
    ASSERT_NE(carolAtAlice, bound.end());
    auto errors = std::make_shared<DisplayErrors>();
    (*carolAtAlice)->addListener(errors);
    int notARenderer = 0;
    (*carolAtAlice)->setNativeVideoWindowId(&notARenderer);
    EXPECT_EQ(errors->errors, std::vector<int>{1});
    (*carolAtAlice)->removeListener(errors);
    // The media of every device travel protected by keys of its own hop to the focus.
    for (const auto &conference : conferences)
        EXPECT_EQ(conference->getCall()->getCurrentParams()->getMediaEncryption(), MediaEncryption::SRTP);
    // The call's own picture shows one of the others.
    auto *main = static_cast<TestRenderer *>(conferences[0]->getCall()->createNativeVideoWindowId());
    ASSERT_TRUE(main);
    std::unique_ptr<TestRenderer> mainOwned(main);
    conferences[0]->getCall()->setNativeVideoWindowId(main);
    std::string mismatch = "no picture";
    ASSERT_TRUE(drive([&] {
        if (auto frame = main->takeNewer())
            mismatch = notFrom(cameraOf("bob"), *frame).empty() || notFrom(cameraOf("carol"), *frame).empty()
                           ? ""
                           : "neither bob nor carol";
        return mismatch.empty();
    })) << mismatch;
    conferences[0]->getCall()->setNativeVideoWindowId(nullptr);
}

std::string nameOf(MediaEncryption encryption) {
    return encryption == MediaEncryption::DTLS ? "dtls" : "zrtp";
}

class HandshakenVideo : public ConferenceVideo, public ::testing::WithParamInterface<MediaEncryption> {};

// The focus places its calls with DTLS-SRTP or ZRTP: each leg's video is keyed by its own handshake (DTLS on the
// video port, or keys derived from the leg's ZRTP session), and every side still decodes both other cameras.
TEST_P(HandshakenVideo, everyLegCarriesVideoUnderItsOwnHandshake) {
    ASSERT_NO_FATAL_FAILURE(start(Conference::Layout::Grid, false, GetParam()));
    for (const auto &conference : conferences)
        EXPECT_EQ(conference->getCall()->getCurrentParams()->getMediaEncryption(), GetParam());
    std::vector<std::map<std::string, std::unique_ptr<TestRenderer>>> renderers;
    for (size_t side = 0; side < 3; ++side)
        renderers.push_back(bindOthers(side));
    for (size_t side = 0; side < 3; ++side)
        for (auto &[owner, renderer] : renderers[side])
            EXPECT_EQ(waitForCamera(*renderer, owner), "") << owner << " at " << partyList[side]->user;
}

INSTANTIATE_TEST_SUITE_P(Encryptions, HandshakenVideo, ::testing::Values(MediaEncryption::DTLS, MediaEncryption::ZRTP),
                         [](const ::testing::TestParamInfo<MediaEncryption> &info) { return nameOf(info.param); });

// A side that asks for the active-speaker layout in the middle of the call (re-INVITE) has it, and still gets the
// silent member's camera for its side tile; it goes back to the grid the same way.
TEST_F(ConferenceVideo, layoutChangesByUpdate) {
    ASSERT_NO_FATAL_FAILURE(start(Conference::Layout::Grid, true));
    auto renderers = bindOthers(0);
    ASSERT_EQ(waitForCamera(*renderers.at("carol"), "carol"), "");
    auto call = conferences[0]->getCall();
    for (const auto layout : {Conference::Layout::ActiveSpeaker, Conference::Layout::Grid}) {
        auto params = partyList[0]->core->createCallParams(call);
        params->setConferenceVideoLayout(layout);
        ASSERT_EQ(call->update(params), 0);
        ASSERT_TRUE(drive([&] { return call->getState() == State::StreamsRunning; }));
        EXPECT_EQ(call->getParams()->getConferenceVideoLayout(), layout);
        EXPECT_EQ(call->getCurrentParams()->getConferenceVideoLayout(), layout);
        // Pictures that come after the update.
        for (const char *owner : {"bob", "carol"}) {
            renderers.at(owner)->takeNewer();
            EXPECT_EQ(waitForCamera(*renderers.at(owner), owner), "") << owner;
        }
    }
}

// In the active-speaker layout a side gets every camera, the silent member's too for its side tile, without a pause,
// and the call's own picture is the camera of who is heard most.
TEST_F(ConferenceVideo, activeSpeakerLayoutBringsEveryCamera) {
    ASSERT_NO_FATAL_FAILURE(start(Conference::Layout::ActiveSpeaker, true));
    ASSERT_NO_FATAL_FAILURE(expectEveryCameraAndTheSpeakerOnTheCall(0));
    auto renderers = bindOthers(0);
    std::map<std::string, int> pictures;
    drive(
        [&] {
            for (auto &[owner, renderer] : renderers)
                if (renderer->takeNewer())
                    ++pictures[owner];
            return false;
        },
        1500ms);
    EXPECT_GT(pictures["bob"], 5);
    EXPECT_GT(pictures["carol"], 5);
}

// Calling a meeting's address asks for the layout from the first offer, and the organiser gets the cameras as in a
// group call the focus placed.
TEST_F(ConferenceVideo, meetingJoinedByItsAddressKeepsTheAskedLayout) {
    ASSERT_NO_FATAL_FAILURE(joinMeeting(Conference::Layout::ActiveSpeaker, true));
    EXPECT_EQ(conferences[0]->getCall()->getCurrentParams()->getConferenceVideoLayout(),
              Conference::Layout::ActiveSpeaker);
    ASSERT_NO_FATAL_FAILURE(expectEveryCameraAndTheSpeakerOnTheCall(0));
}

// Carol calls a group call back from her history, with video: the call asks for her layout from its first offer,
// and she gets every camera again, the one heard most on the call's picture.
TEST_F(ConferenceVideo, groupCallCalledBackKeepsTheAskedLayout) {
    ASSERT_NO_FATAL_FAILURE(start(Conference::Layout::ActiveSpeaker, true));
    const auto address = conferences[0]->getConferenceAddress();
    ASSERT_TRUE(address);
    conferences[2]->terminate();
    ASSERT_TRUE(drive([&] { return conferences[0]->getParticipantDeviceList().size() == 2; }));
    ASSERT_TRUE(partyList[2]->core->getCallLogs().front()->wasConference());

    auto params = partyList[2]->core->createCallParams(nullptr);
    params->enableVideo(true);
    params->setConferenceVideoLayout(Conference::Layout::ActiveSpeaker);
    auto back = partyList[2]->core->inviteAddressWithParams(address->clone(), params);
    ASSERT_TRUE(back);
    conferences[2] = nullptr;
    ASSERT_NO_FATAL_FAILURE(settleAll());
    EXPECT_EQ(conferences[2]->getCall(), back);
    EXPECT_EQ(back->getCurrentParams()->getConferenceVideoLayout(), Conference::Layout::ActiveSpeaker);
    ASSERT_NO_FATAL_FAILURE(expectEveryCameraAndTheSpeakerOnTheCall(2));
}

// Counts what one side hears of screen sharing.
class ShareEvents : public ConferenceListener {
public:
    void onParticipantDeviceScreenSharingChanged(const std::shared_ptr<Conference> &,
                                                 const std::shared_ptr<const ParticipantDevice> &device,
                                                 bool enabled) override {
        changes.emplace_back(device->getAddress()->asStringUriOnly(), enabled);
    }
    std::vector<std::pair<std::string, bool>> changes;
};

// Carol shares a window: it reaches every side as a stream of its own, even in the active-speaker layout while bob
// is the one heard; everyone is told which device shares, and the call's own picture shows the share.
TEST_F(ConferenceVideo, sharedScreenReachesEveryoneAsItsOwnStream) {
    testpeers::Xvfb display;
    display.exportEnvironment();
    ColouredWindow window;
    ASSERT_NO_FATAL_FAILURE(start(Conference::Layout::ActiveSpeaker, true));
    ASSERT_TRUE(drive([&] {
        const auto speaker = conferences[0]->getActiveSpeakerParticipantDevice();
        return speaker && ownerOf(speaker) == "bob";
    }));
    EXPECT_FALSE(conferences[0]->getScreenSharingParticipantDevice());
    auto events = std::make_shared<ShareEvents>();
    conferences[0]->addListener(events);
    auto renderers = bindOthers(0);
    auto *main = static_cast<TestRenderer *>(conferences[0]->getCall()->createNativeVideoWindowId());
    ASSERT_TRUE(main);
    std::unique_ptr<TestRenderer> mainOwned(main);
    conferences[0]->getCall()->setNativeVideoWindowId(main);

    auto carolCall = conferences[2]->getCall();
    carolCall->setVideoSource(descriptor(VideoSourceScreenSharingType::Window, window.id()));
    auto sharing = partyList[2]->core->createCallParams(carolCall);
    sharing->enableScreenSharing(true);
    sharing->enableCamera(false);
    ASSERT_EQ(carolCall->update(sharing), 0);

    ASSERT_TRUE(drive([&] { return conferences[0]->getScreenSharingParticipantDevice() != nullptr; }));
    const auto sharer = conferences[0]->getScreenSharingParticipantDevice();
    EXPECT_EQ(ownerOf(sharer), "carol");
    EXPECT_EQ(conferences[0]->getScreenSharingParticipant(), sharer->getParticipant());
    ASSERT_EQ(events->changes.size(), 1u);
    EXPECT_EQ(events->changes.front(), std::make_pair(sharer->getAddress()->asStringUriOnly(), true));
    for (auto *renderer : {renderers.at("carol").get(), main}) {
        double share = 0;
        EXPECT_TRUE(drive([&] {
            if (auto frame = renderer->takeNewer())
                share = shareOfWindowColour(*frame);
            return share > 0.9;
        })) << "share of the window's colour: "
            << share;
    }
    // Bob's camera still comes, as the layout asks.
    EXPECT_EQ(waitForCamera(*renderers.at("bob"), "bob"), "");

    // Carol stops: everyone is told, and the call's picture goes back to the one heard.
    auto camera = partyList[2]->core->createCallParams(carolCall);
    camera->enableScreenSharing(false);
    camera->enableCamera(true);
    ASSERT_EQ(carolCall->update(camera), 0);
    ASSERT_TRUE(drive([&] { return conferences[0]->getScreenSharingParticipantDevice() == nullptr; }));
    ASSERT_EQ(events->changes.size(), 2u);
    EXPECT_FALSE(events->changes.back().second);
    EXPECT_EQ(waitForCamera(*main, "bob"), "");
    conferences[0]->getCall()->setNativeVideoWindowId(nullptr);
}

// A share asked for before its screen or window is chosen is announced at once, as the program's screen-sharing
// form needs it to be; the picture follows when the source is given to the running call.
TEST_F(ConferenceVideo, shareIsAnnouncedBeforeItsSourceIsChosen) {
    testpeers::Xvfb display;
    display.exportEnvironment();
    ColouredWindow window;
    ASSERT_NO_FATAL_FAILURE(start(Conference::Layout::ActiveSpeaker, true));
    auto *main = static_cast<TestRenderer *>(conferences[0]->getCall()->createNativeVideoWindowId());
    ASSERT_TRUE(main);
    std::unique_ptr<TestRenderer> mainOwned(main);
    conferences[0]->getCall()->setNativeVideoWindowId(main);

    auto carolCall = conferences[2]->getCall();
    ASSERT_FALSE(carolCall->getVideoSource());
    auto sharing = partyList[2]->core->createCallParams(carolCall);
    sharing->enableScreenSharing(true);
    ASSERT_EQ(carolCall->update(sharing), 0);
    for (const auto &conference : conferences)
        ASSERT_TRUE(drive([&] {
            const auto sharer = conference->getScreenSharingParticipantDevice();
            return sharer && ownerOf(sharer) == "carol";
        }));

    carolCall->setVideoSource(descriptor(VideoSourceScreenSharingType::Window, window.id()));
    double share = 0;
    EXPECT_TRUE(drive([&] {
        if (auto frame = main->takeNewer())
            share = shareOfWindowColour(*frame);
        return share > 0.9;
    })) << "share of the window's colour: "
        << share;
    conferences[0]->getCall()->setNativeVideoWindowId(nullptr);
}

} // namespace
} // namespace parlovox::test
