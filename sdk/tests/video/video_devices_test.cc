/*
 * Checks a core's video settings without placing a call: which cameras it lists and picks, where
 * VP8 stands among the payload types, what the preview window calls do when there is no renderer,
 * and what new call parameters ask for. The tests get their cores from makeCore over a TempFolder.
 * The camera test builds two cores over the same folder, one after the other, which is how it sees
 * that a choice outlives the core that made it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <parlovox/call_params.hh>
#include <parlovox/config.hh>
#include <parlovox/core.hh>
#include <parlovox/payload_type.hh>

#include "core/core_test_support.hh"
#include "video/video_devices.hh"

namespace parlovox::test {
namespace {

struct ListCounter : CoreListener {
    void onAudioDevicesListUpdated(const std::shared_ptr<Core> &) override { ++updates; }
    int updates = 0;
};

TEST(VideoDevicesTest, madeUpCamerasExistEverywhereAndTheChoiceIsKept) {
    TempFolder folder;
    // Real cameras are told from the made-up ones by their non-empty path. The expectations are
    // built from this list, so the test also holds on a machine without a camera, where exactly
    // two ids are expected.
    std::vector<std::string> real;
    for (const auto &camera : video::listCameras())
        if (!camera.path.empty())
            real.push_back(camera.id);
    {
        auto core = makeCore(folder);
        const auto ids = core->getVideoDevicesList();
        ASSERT_EQ(ids.size(), real.size() + 2);
        EXPECT_EQ(*std::prev(ids.end(), 2), video::TestPatternId);
        EXPECT_EQ(ids.back(), video::StillPictureId);
        // Without a choice: the first real camera, else the still picture rather than moving colours.
        EXPECT_EQ(core->getVideoDevice(), real.empty() ? std::string(video::StillPictureId) : real.front());
        core->setVideoDevice(video::TestPatternId);
        EXPECT_EQ(core->getVideoDevice(), video::TestPatternId);
        auto counter = std::make_shared<ListCounter>();
        core->addListener(counter);
        core->reloadVideoDevices();
        EXPECT_EQ(counter->updates, 0) << "nothing was plugged";
        // The next core has only the folder to learn the choice from, so it must be written before
        // this one goes.
        core->getConfig()->sync();
    }
    auto core = makeCore(folder);
    EXPECT_EQ(core->getVideoDevice(), video::TestPatternId);
    // A camera that went away is not used: the default comes back.
    core->setVideoDevice("V4L2: unplugged camera");
    EXPECT_EQ(core->getVideoDevice(), real.empty() ? std::string(video::StillPictureId) : real.front());
}

TEST(VideoDevicesTest, vp8IsOfferedBeforeAnyPlugIn) {
    TempFolder folder;
    auto core = makeCore(folder);
    const auto video = core->getVideoPayloadTypes();
    ASSERT_FALSE(video.empty());
    EXPECT_EQ(video.front()->getMimeType(), "VP8");
    EXPECT_EQ(video.front()->getClockRate(), 90000);
    EXPECT_TRUE(video.front()->enabled());
    // No audio type may carry VP8's payload number, so the number alone tells the two apart.
    for (const auto &audio : core->getAudioPayloadTypes())
        EXPECT_NE(audio->getNumber(), video.front()->getNumber()) << audio->getMimeType();
}

// Without a renderer plug-in there is nothing to draw with: null, and binding null or a stranger's pointer is
// harmless.
TEST(VideoDevicesTest, noRendererWithoutThePlugIn) {
    TempFolder folder;
    auto core = makeCore(folder);
    EXPECT_EQ(core->createNativePreviewWindowId(nullptr), nullptr);
    int notARenderer = 0;
    core->setNativePreviewWindowId(&notARenderer);
    core->setNativePreviewWindowId(nullptr);
}

TEST(VideoDevicesTest, newCallParamsAskForVideoAsConfigured) {
    struct Case {
        const char *lines;
        bool video;
    } cases[] = {
        {"", false}, {"[video]\nautomatically_initiate=1\n", true}, {"[video]\nautomatically_initiate=0\n", false}};
    for (const auto &c : cases) {
        // A new folder for each case keeps its settings out of the next. The case with no lines
        // shows what holds when the setting is absent: no video.
        TempFolder folder;
        auto core = makeCore(folder, c.lines);
        core->start();
        EXPECT_EQ(core->createCallParams(nullptr)->videoEnabled(), c.video) << c.lines;
        core->stop();
    }
}

} // namespace
} // namespace parlovox::test
