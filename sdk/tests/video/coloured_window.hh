/*
 * Puts a window of one known colour on the X display and measures how much of a captured picture
 * shows that colour. A test makes the window, passes its id on in a screen-sharing descriptor and
 * judges the frames that arrive.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

#include <parlovox/factory.hh>
#include <parlovox/video.hh>

#include "video/video_frame.hh"

namespace parlovox::test {

inline constexpr uint8_t Red = 200, Green = 40, Blue = 120;

// A plain top-level window of one colour on the virtual display.
class ColouredWindow {
public:
    ColouredWindow() : mConnection(xcb_connect(nullptr, nullptr)) {
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
        mWindow = xcb_generate_id(mConnection);
        // Packs the colour as 0xC82878, which is right for a visual with eight bits each of red,
        // green and blue in that order.
        const uint32_t values[] = {uint32_t(Red) << 16 | uint32_t(Green) << 8 | Blue};
        xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mWindow, screen->root, 100, 80, 320, 240, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(mConnection, mWindow);
        // A width and height of 0 reach to the window's edges, so all of it is painted with the
        // background.
        xcb_clear_area(mConnection, 0, mWindow, 0, 0, 0, 0);
        // Waiting for any reply sends the buffered requests and returns after the server has
        // handled them. The reply is allocated by xcb, hence the free.
        free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    }
    ~ColouredWindow() {
        close();
        xcb_disconnect(mConnection);
    }
    // A test may close the window early: the id becomes 0, and the destructor's call then does
    // nothing.
    void close() {
        if (!mWindow)
            return;
        xcb_destroy_window(mConnection, mWindow);
        free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
        mWindow = 0;
    }
    xcb_window_t id() const { return mWindow; }

private:
    xcb_connection_t *mConnection;
    xcb_window_t mWindow = 0;
};

inline std::shared_ptr<VideoSourceDescriptor> descriptor(VideoSourceScreenSharingType type, std::intptr_t value) {
    auto result = Factory::get()->createVideoSourceDescriptor();
    result->setScreenSharing(type, reinterpret_cast<void *>(value));
    return result;
}

// Whether most of a picture's pixels are the window's colour, within the codec's and the conversion's error.
inline double shareOfWindowColour(const video::VideoFrame &frame) {
    const auto want = video::yuvOf(Red, Green, Blue);
    int matching = 0, total = 0;
    // Every fourth pixel each way is enough: 4,800 samples for 320 by 240.
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4) {
            const auto got = frame.at(x, y);
            ++total;
            if (std::abs(got.y - want.y) < 20 && std::abs(got.u - want.u) < 20 && std::abs(got.v - want.v) < 20)
                ++matching;
        }
    // A share from 0 to 1; a picture without pixels gives 0 instead of dividing by zero.
    return total ? double(matching) / total : 0;
}

} // namespace parlovox::test
