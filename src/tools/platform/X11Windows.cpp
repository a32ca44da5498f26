#include "X11Windows.hpp"

#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T *value) {
    return Reply<T>(value, &std::free);
}

class Connection {
public:
    Connection() : mConnection(xcb_connect(nullptr, &mScreenNumber)) {}
    ~Connection() { xcb_disconnect(mConnection); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool isValid() const { return xcb_connection_has_error(mConnection) == 0; }
    xcb_connection_t *get() const { return mConnection; }

    xcb_screen_t *screen() const {
        auto it = xcb_setup_roots_iterator(xcb_get_setup(mConnection));
        for (int i = 0; it.rem && i < mScreenNumber; ++i)
            xcb_screen_next(&it);
        return it.rem ? it.data : nullptr;
    }

    xcb_atom_t atom(const char *name) const {
        auto answer = reply(
            xcb_intern_atom_reply(mConnection, xcb_intern_atom(mConnection, 1, uint16_t(strlen(name)), name), nullptr));
        return answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The whole value of a property, or nothing when the window does not carry it with that type.
    Reply<xcb_get_property_reply_t> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const {
        // Length in 32-bit units; large enough for any icon set a window announces.
        constexpr uint32_t MaxLength = 16 * 1024 * 1024;
        auto answer = reply(xcb_get_property_reply(
            mConnection, xcb_get_property(mConnection, 0, window, name, type, 0, MaxLength), nullptr));
        if (answer && (answer->type == XCB_ATOM_NONE || (type != XCB_ATOM_ANY && answer->type != type)))
            return reply<xcb_get_property_reply_t>(nullptr);
        return answer;
    }

private:
    int mScreenNumber = 0;
    xcb_connection_t *mConnection;
};

QString title(const Connection &connection, xcb_window_t window) {
    if (auto name = connection.property(window, connection.atom("_NET_WM_NAME"), connection.atom("UTF8_STRING")))
        if (const int length = xcb_get_property_value_length(name.get()); length > 0)
            return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(name.get())), length);
    if (auto name = connection.property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING))
        if (const int length = xcb_get_property_value_length(name.get()); length > 0)
            return QString::fromLatin1(static_cast<const char *>(xcb_get_property_value(name.get())), length);
    return {};
}

bool isHidden(const Connection &connection, xcb_window_t window) {
    auto state = connection.property(window, connection.atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    if (!state)
        return false;
    const xcb_atom_t hidden = connection.atom("_NET_WM_STATE_HIDDEN");
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(state.get()));
    const int count = xcb_get_property_value_length(state.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        if (atoms[i] == hidden)
            return true;
    return false;
}

int bitsPerPixel(const Connection &connection, uint8_t depth) {
    const xcb_setup_t *setup = xcb_get_setup(connection.get());
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth)
            return it.data->bits_per_pixel;
    return 0;
}

QImage readImage(const Connection &connection, xcb_drawable_t drawable, int width, int height, uint8_t depth,
                 QString *error) {
    if (bitsPerPixel(connection, depth) != 32 || (depth != 24 && depth != 32)) {
        *error = QStringLiteral("unsupported depth %1").arg(depth);
        return {};
    }
    xcb_generic_error_t *failure = nullptr;
    auto image = reply(xcb_get_image_reply(connection.get(),
                                           xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, 0, 0,
                                                         uint16_t(width), uint16_t(height), ~0u),
                                           &failure));
    if (!image) {
        *error = QStringLiteral("xcb_get_image failed (error %1)").arg(failure ? failure->error_code : 0);
        std::free(failure);
        return {};
    }
    const int stride = xcb_get_image_data_length(image.get()) / height;
    const QImage view(xcb_get_image_data(image.get()), width, height, stride,
                      depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return view.copy();
}

} // namespace

QList<X11Windows::Window> X11Windows::list() {
    QList<Window> windows;
    Connection connection;
    const xcb_screen_t *screen = connection.isValid() ? connection.screen() : nullptr;
    if (!screen)
        return windows;
    auto clients = connection.property(screen->root, connection.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!clients)
        return windows;
    const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(clients.get()));
    const int count = xcb_get_property_value_length(clients.get()) / int(sizeof(xcb_window_t));
    for (int i = 0; i < count; ++i) {
        auto attributes = reply(xcb_get_window_attributes_reply(
            connection.get(), xcb_get_window_attributes(connection.get(), ids[i]), nullptr));
        if (!attributes || attributes->map_state == XCB_MAP_STATE_UNMAPPED || isHidden(connection, ids[i]))
            continue;
        QString name = title(connection, ids[i]);
        if (name.isEmpty())
            continue;
        windows.append({ids[i], name});
    }
    return windows;
}

QImage X11Windows::icon(quint64 id) {
    Connection connection;
    if (!connection.isValid())
        return {};
    auto icons = connection.property(xcb_window_t(id), connection.atom("_NET_WM_ICON"), XCB_ATOM_CARDINAL);
    if (!icons)
        return {};
    // A list of width, height and width x height ARGB values, one entry per size.
    const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(icons.get()));
    const qsizetype count = xcb_get_property_value_length(icons.get()) / qsizetype(sizeof(uint32_t));
    const uint32_t *best = nullptr;
    for (qsizetype at = 0; at + 2 <= count;) {
        const qint64 width = data[at], height = data[at + 1];
        const qint64 pixels = width * height;
        if (width == 0 || height == 0 || at + 2 + pixels > count)
            break;
        if (!best || width * height > qint64(best[0]) * best[1])
            best = data + at;
        at += 2 + pixels;
    }
    if (!best)
        return {};
    const int width = int(best[0]), height = int(best[1]);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        memcpy(image.scanLine(y), best + 2 + qsizetype(y) * width, size_t(width) * sizeof(uint32_t));
    return image;
}

QImage X11Windows::capture(quint64 id, QString *error) {
    QString reason;
    error = error ? error : &reason;
    Connection connection;
    if (!connection.isValid()) {
        *error = QStringLiteral("no X display");
        return {};
    }
    const auto window = xcb_window_t(id);
    auto geometry =
        reply(xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), window), nullptr));
    auto attributes = reply(xcb_get_window_attributes_reply(
        connection.get(), xcb_get_window_attributes(connection.get(), window), nullptr));
    if (!geometry || !attributes) {
        *error = QStringLiteral("Cannot get window size");
        return {};
    }
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
        *error = QStringLiteral("window is not viewable");
        return {};
    }
    // With a compositing manager the window's own pixmap holds its content even where it is covered;
    // without one, the window's area of the screen is the best there is.
    xcb_drawable_t source = window;
    xcb_pixmap_t pixmap = XCB_NONE;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection.get(), &xcb_composite_id);
    auto composite = extension && extension->present
                         ? reply(xcb_composite_query_version_reply(
                               connection.get(), xcb_composite_query_version(connection.get(), 0, 2), nullptr))
                         : reply<xcb_composite_query_version_reply_t>(nullptr);
    if (composite) {
        pixmap = xcb_generate_id(connection.get());
        xcb_generic_error_t *failure = xcb_request_check(
            connection.get(), xcb_composite_name_window_pixmap_checked(connection.get(), window, pixmap));
        if (failure) {
            std::free(failure);
            pixmap = XCB_NONE;
        } else {
            source = pixmap;
        }
    }
    QImage image = readImage(connection, source, geometry->width, geometry->height, geometry->depth, error);
    if (image.isNull() && pixmap != XCB_NONE)
        image = readImage(connection, window, geometry->width, geometry->height, geometry->depth, error);
    if (pixmap != XCB_NONE)
        xcb_free_pixmap(connection.get(), pixmap);
    xcb_flush(connection.get());
    return image;
}
