/*
 * Checks screen sharing first on the sources themselves, by opening them and grabbing pictures,
 * and then through a video call between two parties registered with one Kamailio. Each test works
 * on the X display that its fixture started and puts a window of a known colour on it. Pictures
 * are judged by the fraction of their pixels in that colour: close to 1 when the window is shared,
 * about 0.075 when the whole screen is. The call test relies on the same measure for the pictures
 * that arrive at the peer.
 */
#include <gtest/gtest.h>

#include <parlovox/call_params.hh>
#include <parlovox/factory.hh>
#include <parlovox/video.hh>
#include <testpeers/xvfb.hh>

#include "call/call_party.hh"
#include "video/coloured_window.hh"
#include "video/screen_source.hh"
#include "video/test_renderer.hh"
#include "video/video_devices.hh"

namespace parlovox::test {
namespace {

using namespace std::chrono_literals;
using State = Call::State;

class ScreenShareTest : public ::testing::Test {
protected:
    // Has to run before a test body: xcb_connect(nullptr, nullptr) finds its display through the
    // environment.
    void SetUp() override { display.exportEnvironment(); }
    // As a fixture member it outlives the windows and calls that are local to a test body.
    testpeers::Xvfb display;
};

TEST_F(ScreenShareTest, sharesAScreenAndAWindowUntilTheWindowCloses) {
    ColouredWindow window;
    auto screen = video::openScreenSource(*descriptor(VideoSourceScreenSharingType::Display, 0));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->open(640, 480, 25));
    const auto whole = screen->grab();
    ASSERT_TRUE(whole);
    // The grab keeps the screen's full width although 640 x 480 was asked for in open(). The
    // window's share is 76800 / 1024000 = 0.075, so 0.065 to 0.085 passes.
    EXPECT_EQ(whole->width(), 1280);
    // The window covers 320 x 240 of the 1280 x 800 screen.
    EXPECT_NEAR(shareOfWindowColour(*whole), 320.0 * 240 / (1280 * 800), 0.01);

    auto shared = video::openScreenSource(*descriptor(VideoSourceScreenSharingType::Window, window.id()));
    ASSERT_TRUE(shared);
    const auto picture = shared->grab();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 320);
    EXPECT_GT(shareOfWindowColour(*picture), 0.99);
    EXPECT_FALSE(shared->ended());
    window.close();
    // ended() is asked only after a grab has come back empty, so the pair shows that the failure
    // is final and not just a missed picture.
    EXPECT_FALSE(shared->grab());
    EXPECT_TRUE(shared->ended());
}

// A number that names no screen or no live top-level window is refused, never followed.
TEST_F(ScreenShareTest, refusesScreensAndWindowsThatDoNotExist) {
    ColouredWindow window;
    // Yields an id that did belong to a window. It is read before close(), and the other window
    // stays open meanwhile, so a refusal can't be put down to an empty screen.
    const std::intptr_t closed = [] {
        ColouredWindow gone;
        const auto id = gone.id();
        gone.close();
        return static_cast<std::intptr_t>(id);
    }();
    struct Case {
        const char *name;
        VideoSourceScreenSharingType type;
        // Signed and pointer-wide, so that the table can hold negative numbers and 1 << 40, which
        // would turn into 0 if it were cut to the 32 bits of an X id.
        std::intptr_t value;
    } cases[] = {
        {"screenMinusOne", VideoSourceScreenSharingType::Display, -1},
        {"screenOutOfRange", VideoSourceScreenSharingType::Display, 1},
        {"windowZero", VideoSourceScreenSharingType::Window, 0},
        {"closedWindow", VideoSourceScreenSharingType::Window, closed},
        {"negativeWindow", VideoSourceScreenSharingType::Window, -5},
        {"idTooWide", VideoSourceScreenSharingType::Window, std::intptr_t(1) << 40},
        {"area", VideoSourceScreenSharingType::Area, 0},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(video::openScreenSource(*descriptor(c.type, c.value))) << c.name;
    // The root window is no top-level window either.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // The setup data belongs to the connection, so the root id is copied out before xcb_disconnect
    // frees it.
    const auto root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_disconnect(connection);
    EXPECT_FALSE(video::openScreenSource(*descriptor(VideoSourceScreenSharingType::Window, root)));
}

TEST_F(ScreenShareTest, sharedWindowAndScreenReachThePeer) {
    ColouredWindow window;
    testpeers::Kamailio::Options options;
    options.users = {{"alice", "alice-secret-1"}, {"bob", "bob-secret-2"}};
    options.transports = {testpeers::Transport::Udp};
    testpeers::Kamailio kamailio(options);
    CallParty alice(kamailio, "alice", "alice-secret-1", std::nullopt, "[video]\nsize=qvga\n");
    CallParty bob(kamailio, "bob", "bob-secret-2", std::nullopt, "[video]\nsize=qvga\n");
    // The renderer is registered before the call exists, because the cast of
    // createNativeVideoWindowId() further down holds only if this factory made the object.
    for (auto *party : {&alice, &bob}) {
        party->core->setVideoDevice(video::TestPatternId);
        TestRenderer::registerWith(party->core);
    }
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return alice.registered() && bob.registered(); }));
    auto params = alice.core->createCallParams(nullptr);
    params->enableVideo(true);
    auto call = alice.core->inviteAddressWithParams(bob.address(kamailio), params);
    ASSERT_TRUE(call);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] { return bob.recorder->saw(State::IncomingReceived); }));
    auto incoming = bob.recorder->last();
    ASSERT_EQ(incoming->accept(), 0);
    ASSERT_TRUE(driveAll({&alice, &bob}, [&] {
        return call->getState() == State::StreamsRunning && incoming->getState() == State::StreamsRunning;
    }));
    // The test owns the renderer and the call is given just the raw pointer. Being declared after
    // both parties, it is destroyed before them.
    std::unique_ptr<TestRenderer> bobSees(static_cast<TestRenderer *>(incoming->createNativeVideoWindowId()));
    incoming->setNativeVideoWindowId(bobSees.get());

    // The call keeps its own copy of the descriptor.
    auto source = descriptor(VideoSourceScreenSharingType::Window, window.id());
    call->setVideoSource(source);
    // Display with -1 is a source that can't be opened, so a call that shared this object would
    // fail both the type check and the wait for the window's colour.
    source->setScreenSharing(VideoSourceScreenSharingType::Display, reinterpret_cast<void *>(-1));
    ASSERT_TRUE(call->getVideoSource());
    EXPECT_EQ(call->getVideoSource()->getScreenSharingType(), VideoSourceScreenSharingType::Window);
    auto sharing = alice.core->createCallParams(call);
    sharing->enableScreenSharing(true);
    sharing->enableCamera(false);
    ASSERT_EQ(call->update(sharing), 0);
    // Kept outside the lambda so that polls without a new picture leave the last measurement in
    // place, which is also what the failure message prints.
    double share = 0;
    EXPECT_TRUE(driveAll({&alice, &bob},
                         [&] {
                             if (auto frame = bobSees->takeNewer())
                                 share = shareOfWindowColour(*frame);
                             return share > 0.9;
                         }))
        << "share of the window's colour: " << share;

    // The window closes: the share ends cleanly, the call goes on.
    window.close();
    // An empty source means that nothing has been reported yet. The callback named for cameras
    // also reports the end of a screen share.
    struct SourceWatch : CallListener {
        void onCameraNotWorking(const std::shared_ptr<Call> &, const std::string &name) override { source = name; }
        std::string source;
    };
    auto watch = std::make_shared<SourceWatch>();
    call->addListener(watch);
    // Counts polls in a row without a new picture. One late picture sets it back to 0, so 101
    // empty polls in succession are needed, along with the listener's report.
    int quiet = 0;
    EXPECT_TRUE(driveAll({&alice, &bob}, [&] {
        quiet = bobSees->takeNewer() ? 0 : quiet + 1;
        return quiet > 100 && !watch->source.empty();
    }));
    EXPECT_EQ(watch->source, "screen sharing");
    EXPECT_EQ(call->getState(), State::StreamsRunning);

    // The whole screen next: another window of the colour covers its share of it.
    ColouredWindow another;
    // No update() is needed for the change of source. The share still holds more than 0.9 from the
    // window stage, so the wait can't pass before a new picture is measured; the band lies around
    // the expected 0.075.
    call->setVideoSource(descriptor(VideoSourceScreenSharingType::Display, 0));
    EXPECT_TRUE(driveAll({&alice, &bob},
                         [&] {
                             if (auto frame = bobSees->takeNewer())
                                 share = shareOfWindowColour(*frame);
                             return share > 0.05 && share < 0.1;
                         }))
        << "share of the window's colour: " << share;
    ASSERT_EQ(call->terminate(), 0);
    EXPECT_TRUE(driveAll({&alice, &bob}, [&] { return incoming->getState() == State::Released; }));
}

} // namespace
} // namespace parlovox::test
