#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Top-level windows of the X display named by DISPLAY, as the window manager announces them. Each call opens
// its own connection, so the functions may run in any thread (the image providers call them from theirs).
class X11Windows {
public:
    struct Window {
        quint64 id = 0;
        QString title;
    };

    // _NET_CLIENT_LIST in its order, without unmapped, hidden or untitled windows. Empty without a display or
    // without a window manager that keeps the list.
    static QList<Window> list();
    // The largest picture of _NET_WM_ICON; a null image when the window has none.
    static QImage icon(quint64 id);
    // The window's content at its own size; a null image and the reason in error when that fails.
    static QImage capture(quint64 id, QString *error = nullptr);
};
