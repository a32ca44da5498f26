/*
 * Shares an X11 screen or window as a series of I420 pictures. openScreenSource connects to the
 * display, checks the number it is given against the live screens and windows, and hands the
 * connection over to a ScreenSource. Each grab then asks the server for the drawable's size and
 * pixels and converts them with libswscale. A window that no longer answers ends the source for
 * good, while other failures give no picture for that call and let the next one try again.
 */
#include "video/screen_source.hh"

#include <algorithm>
#include <cstdlib>

#include <xcb/xcb.h>

#include <parlovox/video.hh>

#include "logging/log.hh"
#include "video/log_domain.hh"
#include "video/swscale_library.hh"

namespace parlovox::video {

namespace {

// Owns a reply, which XCB hands over as malloc'ed memory for the caller to free. Null stands for a
// failed request, so test it before using ->. It cannot be copied, as two owners would free the
// same block twice.
template <typename T> struct Reply {
    T *value;
    explicit Reply(T *reply) : value(reply) {}
    ~Reply() { std::free(value); }
    Reply(const Reply &) = delete;
    Reply &operator=(const Reply &) = delete;
    T *operator->() const { return value; }
    explicit operator bool() const { return value != nullptr; }
};

// Needed for window managers that wrap a window in a frame: its parent is then the frame, not the
// root, and the parent test in openScreenSource misses it.
bool isClientOf(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window) {
    // Window managers list the windows they manage on the root; the window list of the program comes from there.
    Reply atom(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, 16, "_NET_CLIENT_LIST"), nullptr));
    // The lookup does not create the atom (the 1 above), so NONE means that no program on this
    // display has named the property.
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    // The 4096 counts 32-bit units: windows listed beyond the first 4096 are not found.
    Reply list(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    // An absent property comes back as a valid reply with format 0, so this also covers a root
    // without a list.
    if (!list || list->format != 32)
        return false;
    const auto *windows = static_cast<const xcb_window_t *>(xcb_get_property_value(list.value));
    const int count = xcb_get_property_value_length(list.value) / 4;
    return std::find(windows, windows + count, window) != windows + count;
}

// Takes over the connection and closes it in its destructor, so whoever creates one must not
// disconnect it.
class ScreenSource final : public VideoSource {
public:
    ScreenSource(xcb_connection_t *connection, xcb_drawable_t drawable, bool window)
        : mConnection(connection), mDrawable(drawable), mWindow(window) {}
    ~ScreenSource() override {
        swsFreeContext(mScaler);
        xcb_disconnect(mConnection);
    }

    // The wanted size and rate are ignored: pictures have the drawable's own size and come as
    // often as grab is called.
    bool open(int, int, int) override { return true; }
    bool ended() const override { return mEnded; }

    FramePtr grab() override {
        if (mEnded)
            return nullptr;
        // Asked anew for each picture, so that a resized window is followed.
        Reply geometry(xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, mDrawable), nullptr));
        if (!geometry) {
            // The window was closed: the share ends here.
            mEnded = mWindow;
            return nullptr;
        }
        // I420 halves the colour planes both ways, so an odd last column or row is cut off: 1367
        // becomes 1366.
        const int width = geometry->width / 2 * 2, height = geometry->height / 2 * 2;
        if (width < 2 || height < 2)
            return nullptr;
        Reply image(xcb_get_image_reply(mConnection,
                                        xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, mDrawable, 0, 0,
                                                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
                                        nullptr));
        if (!image) {
            // An unmapped window has no picture for now; a destroyed one shows at the next geometry request.
            return nullptr;
        }
        const int length = xcb_get_image_data_length(image.value);
        // The conversion reads four bytes per pixel. At 1920x1080 that is 8294400 bytes; a display
        // with two bytes per pixel brings half of that and is refused.
        if (length < width * height * 4)
            return nullptr;
        // Size in and out are equal, so only the colours change. The context is reused until the
        // size changes, then replaced, hence the assignment back to mScaler.
        mScaler =
            swsGetCachedContext(mScaler, width, height, AV_PIX_FMT_BGR0, width, height, AV_PIX_FMT_YUV420P, SWS_POINT);
        if (!mScaler)
            return nullptr;
        auto frame = std::make_shared<VideoFrame>(width, height);
        const uint8_t *source[1] = {xcb_get_image_data(image.value)};
        // Taken from the reply, not from width * 4, so that padded rows are read right.
        const int sourceStride[1] = {length / height};
        uint8_t *target[3] = {frame->plane(0), frame->plane(1), frame->plane(2)};
        const int targetStrides[3] = {frame->stride(0), frame->stride(1), frame->stride(2)};
        swsScale(mScaler, source, sourceStride, 0, height, target, targetStrides);
        return frame;
    }

private:
    xcb_connection_t *mConnection;
    xcb_drawable_t mDrawable;
    bool mWindow;
    bool mEnded = false;
    SwsContext *mScaler = nullptr;
};

} // namespace

// Until a ScreenSource is made, the connection belongs to this function, and each early way out
// must disconnect it.
std::shared_ptr<VideoSource> openScreenSource(const VideoSourceDescriptor &descriptor) {
    int preferred = 0;
    // XCB returns an object even for a failed connection, and that one has to be disconnected too.
    xcb_connection_t *connection = xcb_connect(nullptr, &preferred);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        log(LogLevel::Warning, LogDomain, "no X display to share");
        return nullptr;
    }
    std::vector<xcb_screen_t *> screens;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        screens.push_back(it.data);
    const std::intptr_t value = descriptor.value();
    if (descriptor.getScreenSharingType() == VideoSourceScreenSharingType::Display) {
        if (value < 0 || value >= static_cast<std::intptr_t>(screens.size())) {
            log(LogLevel::Warning, LogDomain, "screen " + std::to_string(value) + " does not exist: nothing shared");
            xcb_disconnect(connection);
            return nullptr;
        }
        return std::make_shared<ScreenSource>(connection, screens[static_cast<size_t>(value)]->root, false);
    }
    // The range is tested before the cast to 32 bits, which would turn 4294967297 into window 1.
    if (descriptor.getScreenSharingType() == VideoSourceScreenSharingType::Window && value > 0 &&
        value <= static_cast<std::intptr_t>(UINT32_MAX)) {
        const auto window = static_cast<xcb_window_t>(value);
        Reply attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
        Reply tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        const bool live = attributes && tree && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        // Either a direct child of one of the roots or a window the window manager lists. Without
        // this, a button or another inner window could be shared by its id.
        const bool topLevel =
            live && (std::any_of(screens.begin(), screens.end(),
                                 [&](xcb_screen_t *screen) { return tree->parent == screen->root; }) ||
                     isClientOf(connection, tree->root, window));
        if (topLevel)
            return std::make_shared<ScreenSource>(connection, window, true);
    }
    // Reached for a sharing type other than Display and Window as well.
    log(LogLevel::Warning, LogDomain,
        "window " + std::to_string(value) + " is no live top-level window: nothing shared");
    xcb_disconnect(connection);
    return nullptr;
}

} // namespace parlovox::video
