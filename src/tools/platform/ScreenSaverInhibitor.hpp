#pragma once

#include <QDBusConnection>
#include <QObject>

// Keeps the display awake through the session's org.freedesktop.ScreenSaver service. One inhibition at most;
// a failure is logged and otherwise ignored, as the screen saver then simply behaves as usual.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT

public:
    explicit ScreenSaverInhibitor(QObject *parent = nullptr);
    ScreenSaverInhibitor(const QDBusConnection &bus, QObject *parent = nullptr);
    ~ScreenSaverInhibitor() override;

    void inhibit(const QString &application, const QString &reason);
    void release();
    bool isInhibited() const { return mWanted; }

signals:
    // The service answered an inhibition with its cookie, or refused it.
    void inhibited(quint32 cookie);
    void failed();

private:
    void unInhibit(quint32 cookie);

    QDBusConnection mBus;
    bool mWanted = false;
    bool mPending = false;
    quint32 mCookie = 0;
    bool mHasCookie = false;
};
