#pragma once

#include <QElapsedTimer>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtNumeric>

#include <atomic>
#include <functional>

// Milliseconds from the start of act to the swap of the first frame whose scene had shown() true when it was
// synchronised; infinity after waitMs. shown() runs while the scene is synchronised, when the GUI thread waits for
// the render thread.
inline double untilDrawn(QQuickWindow *window, const std::function<void()> &act, const std::function<bool()> &shown,
                         int waitMs) {
    std::atomic<bool> synced = false;
    std::atomic<qint64> swappedAt = -1;
    QElapsedTimer timer;
    const auto sync = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&]() {
            if (!synced && shown())
                synced = true;
        },
        Qt::DirectConnection);
    const auto swap = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&]() {
            if (synced && swappedAt < 0)
                swappedAt = timer.nsecsElapsed();
        },
        Qt::DirectConnection);
    timer.start();
    act();
    const bool drawn = QTest::qWaitFor([&]() { return swappedAt >= 0; }, waitMs);
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    return drawn ? static_cast<double>(swappedAt) / 1e6 : qInf();
}

// Waits until a tenth of a second passes with no frame drawn, so that the next step starts from a still window. A
// request for a frame with nothing changed draws none.
inline void settle(QQuickWindow *window) {
    std::atomic<int> frames = 0;
    const auto swap = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&frames]() { ++frames; }, Qt::DirectConnection);
    for (int seen = -1, round = 0; seen != frames && round < 50; ++round) {
        seen = frames;
        QTest::qWait(100);
    }
    QObject::disconnect(swap);
}

// The delegate a list view made for the row at index; null when it made none or there is no list.
inline QQuickItem *row(QQuickItem *list, int index) {
    QQuickItem *item = nullptr;
    if (!list)
        return nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Qt::DirectConnection, Q_RETURN_ARG(QQuickItem *, item),
                              Q_ARG(int, index));
    return item;
}
