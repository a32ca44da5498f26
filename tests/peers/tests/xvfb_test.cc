/*
 * Starts virtual X servers and checks them from outside, with xdpyinfo as the client and the size
 * of a screenshot as evidence. One test covers a normal life up to the end of its processes, the
 * other a client that lacks the cookie.
 */
#include <testpeers/process.hh>
#include <testpeers/temp_dir.hh>
#include <testpeers/xvfb.hh>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(XvfbTest, startsWithGlxTakesAScreenshotAndStopsLeavingNoProcess) {
    testpeers::TempDir dir;
    // Kept outside the block so that the processes can be looked up after xvfb is destroyed.
    std::vector<pid_t> pids;
    {
        testpeers::Xvfb xvfb({.windowManager = true});
        pids = xvfb.pids();
        // With windowManager set there are two processes, the server and the window manager.
        ASSERT_EQ(pids.size(), 2u);
        EXPECT_EQ(xvfb.display().front(), ':');

        // A client with the exported environment (and its cookie) gets in and sees GLX.
        testpeers::Process info(
            {{"xdpyinfo", "-queryExtensions"}, xvfb.environment(), {}, dir.path() / "info.log", {}});
        ASSERT_EQ(info.wait(20s), 0) << info.log() << xvfb.log();
        EXPECT_NE(info.log().find("GLX"), std::string::npos) << info.log();
        // No size was given above, so this is the default one; the screenshot must have it too.
        EXPECT_NE(info.log().find("1280x800 pixels"), std::string::npos) << info.log();

        const auto png = dir.path() / "root.png";
        xvfb.screenshot(png);
        EXPECT_EQ(testpeers::pngSize(png), std::make_pair(1280, 800));
    }
    for (pid_t pid : pids) {
        EXPECT_FALSE(testpeers::processAlive(pid)) << pid;
        EXPECT_TRUE(testpeers::processGroupMembers(pid).empty()) << pid;
    }
}

TEST(XvfbTest, refusesClientsWithoutItsCookie) {
    testpeers::TempDir dir;
    testpeers::Xvfb xvfb({.width = 640, .height = 480});
    // XAUTHORITY is set to a file this test does not create, so xdpyinfo has no cookie to show and
    // cannot fall back to the user's own file.
    testpeers::Process stranger({{"xdpyinfo"},
                                 {{"DISPLAY", xvfb.display()}, {"XAUTHORITY", (dir.path() / "none").string()}},
                                 {},
                                 dir.path() / "stranger.log",
                                 {}});
    EXPECT_NE(stranger.wait(20s), 0) << stranger.log();

    const auto png = dir.path() / "small.png";
    xvfb.screenshot(png);
    EXPECT_EQ(testpeers::pngSize(png), std::make_pair(640, 480));
}
