#pragma once

#include <QDate>
#include <QObject>
#include <QTimer>

class LockEventFilter;

// What the desktop session tells the interface: the unlocking of the session (from logind, whether or not there is
// a tray) and the change of day, looked at every minute.
class SessionWatcher : public QObject {
    Q_OBJECT

public:
    // The day is watched from now on.
    explicit SessionWatcher(QObject *parent);

    // From the first call on; later calls change nothing.
    void watchSession();
    // Both watches end, for good.
    void stop();

signals:
    void sessionUnlocked();
    void currentDateChanged();

private:
    void onCurrentDateTimeout();

    LockEventFilter *mLockEventFilter = nullptr;
    QDate mCurrentDate = QDate::currentDate();
    QTimer mDateTimer;
};
