#pragma once

#include <QString>

class QWindow;

// Where a window was and how large, from one run of the program to the next, in the program's own settings.
// GUI thread.
class WindowGeometry {
public:
    explicit WindowGeometry(QString name);

    // The size and place of a maximised or full-screen window are the screen's: only its normal ones are kept,
    // with whether it was maximised. A window that was never shown leaves what was kept.
    void save(const QWindow &window) const;
    // What was kept, unless no screen shows enough of that place any more (a screen unplugged since): the window
    // then keeps its default geometry. A kept size larger than the screen is bounded by it.
    void restore(QWindow &window) const;

private:
    QString mName;
};
