#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class LogindSession;

// Tells the application when the user's session is unlocked, so that notification windows come back.
// On this desktop the news comes from logind, not from native window messages: the filter itself lets every
// message through, and stays one so that the application installs and removes it as any other.
class LockEventFilter : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit LockEventFilter(QObject *parent = nullptr);
    // For tests: a session watched on a bus of their own.
    explicit LockEventFilter(LogindSession *session, QObject *parent = nullptr);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    void sessionUnlocked();
};
