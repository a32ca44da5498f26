#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

class QWindow;

// Where a window was and how large, from one run of the program to the next, in the program's own settings.
// GUI thread.
class WindowGeometry {
public:
    explicit WindowGeometry(QString name);

    // What was kept, unless no screen shows enough of that place any more (a screen unplugged since): the window
    // then keeps its default geometry. A kept size larger than the screen is bounded by it.
    void restore(QWindow &window) const;
    // Notes the window's normal place and size as they change: once maximised, the window has the screen's.
    void follow(QWindow *window);
    // The normal place and size of the window followed, as save() would keep them; empty while unknown.
    QRect normalGeometry() const;
    // Its normal place and size, with whether it is maximised. A window that was never shown leaves what was kept.
    void save(const QWindow &window) const;

private:
    void settle();

    QString mName;
    QPointer<QWindow> mWindow;
    QRect mNormal;
    // A window manager may resize a window it maximises before it says so: a size is the normal one only once
    // the window is still normal a moment later.
    QTimer mSettling;
};
