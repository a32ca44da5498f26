#pragma once

#include <QDBusConnection>
#include <QObject>

// The logind session this process belongs to, watched on the system bus for its Lock and Unlock signals.
class LogindSession : public QObject {
    Q_OBJECT

public:
    explicit LogindSession(QObject *parent = nullptr);
    LogindSession(const QDBusConnection &bus, QObject *parent = nullptr);

    // The session's object path once it is known; empty before, or when the process has no session.
    QString path() const { return mPath; }

signals:
    void ready(const QString &path);
    void failed();
    void locked();
    void unlocked();

private slots:
    void onLock();
    void onUnlock();

private:
    void lookUpByPid();
    void lookUpById(const QString &id);
    void watch(const QString &path);

    QDBusConnection mBus;
    QString mPath;
};
