/*
 * Signals two events: a new calendar day, found by polling, and the unlocking of the session,
 * passed on from a native event filter. The timer runs from construction, the filter only from
 * watchSession, and stop ends both.
 */
#include "SessionWatcher.hpp"

#include "tools/LockEventFilter.hpp"

#include <QCoreApplication>

namespace {
constexpr int DateCheckIntervalMs = 60000;
} // namespace

SessionWatcher::SessionWatcher(QObject *parent) : QObject(parent) {
    mDateTimer.setInterval(DateCheckIntervalMs);
    connect(&mDateTimer, &QTimer::timeout, this, &SessionWatcher::onCurrentDateTimeout);
    mDateTimer.start();
}

void SessionWatcher::watchSession() {
    if (mLockEventFilter)
        return;
    mLockEventFilter = new LockEventFilter();
    connect(mLockEventFilter, &LockEventFilter::sessionUnlocked, this, &SessionWatcher::sessionUnlocked);
    QCoreApplication::instance()->installNativeEventFilter(mLockEventFilter);
}

void SessionWatcher::stop() {
    mDateTimer.stop();
    if (!mLockEventFilter)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(mLockEventFilter);
    delete mLockEventFilter;
    // Null again, so a second stop skips the filter and watchSession can install a new one.
    mLockEventFilter = nullptr;
}

void SessionWatcher::onCurrentDateTimeout() {
    const QDate today = QDate::currentDate();
    // Ticks within one day stay silent; the first tick after midnight announces the new date once.
    if (today == mCurrentDate)
        return;
    mCurrentDate = today;
    emit currentDateChanged();
}
