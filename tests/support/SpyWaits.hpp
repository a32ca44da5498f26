#pragma once

#include <QSignalSpy>
#include <QTest>

// Waits by processing events: an application with no interface leaves its main loop, which ends every nested
// event loop (and so QSignalSpy::wait) at once.
inline bool waitForCount(const QSignalSpy &spy, qsizetype count, int timeoutMs = 20000) {
    return QTest::qWaitFor([&]() { return spy.count() >= count; }, timeoutMs);
}
