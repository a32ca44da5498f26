#include "LogindSession.hpp"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>

#include <unistd.h>

namespace {
constexpr auto Service = "org.freedesktop.login1";
constexpr auto ManagerPath = "/org/freedesktop/login1";
constexpr auto ManagerInterface = "org.freedesktop.login1.Manager";
constexpr auto SessionInterface = "org.freedesktop.login1.Session";
} // namespace

LogindSession::LogindSession(QObject *parent) : LogindSession(QDBusConnection::systemBus(), parent) {}

LogindSession::LogindSession(const QDBusConnection &bus, QObject *parent) : QObject(parent), mBus(bus) {
    if (!mBus.isConnected()) {
        qWarning() << "[LogindSession] No system bus: session unlocks will not be noticed.";
        QMetaObject::invokeMethod(this, &LogindSession::failed, Qt::QueuedConnection);
        return;
    }
    lookUpByPid();
}

void LogindSession::lookUpByPid() {
    auto message =
        QDBusMessage::createMethodCall(Service, ManagerPath, ManagerInterface, QStringLiteral("GetSessionByPID"));
    message << quint32(getpid());
    auto *watcher = new QDBusPendingCallWatcher(mBus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        QDBusPendingReply<QDBusObjectPath> answer = *call;
        if (!answer.isError()) {
            watch(answer.value().path());
            return;
        }
        // A process started outside the session's process tree (a terminal over ssh, a service) still names
        // its session in the environment.
        const QString id = qEnvironmentVariable("XDG_SESSION_ID");
        if (id.isEmpty()) {
            qWarning().noquote()
                << QStringLiteral("[LogindSession] No session for this process: %1").arg(answer.error().message());
            emit failed();
            return;
        }
        lookUpById(id);
    });
}

void LogindSession::lookUpById(const QString &id) {
    auto message = QDBusMessage::createMethodCall(Service, ManagerPath, ManagerInterface, QStringLiteral("GetSession"));
    message << id;
    auto *watcher = new QDBusPendingCallWatcher(mBus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        QDBusPendingReply<QDBusObjectPath> answer = *call;
        if (answer.isError()) {
            qWarning().noquote()
                << QStringLiteral("[LogindSession] No session %1: %2").arg(id, answer.error().message());
            emit failed();
            return;
        }
        watch(answer.value().path());
    });
}

void LogindSession::watch(const QString &path) {
    const bool lock = mBus.connect(Service, path, SessionInterface, QStringLiteral("Lock"), this, SLOT(onLock()));
    const bool unlock = mBus.connect(Service, path, SessionInterface, QStringLiteral("Unlock"), this, SLOT(onUnlock()));
    if (!lock || !unlock) {
        qWarning().noquote()
            << QStringLiteral("[LogindSession] Cannot follow %1: %2").arg(path, mBus.lastError().message());
        emit failed();
        return;
    }
    mPath = path;
    emit ready(path);
}

void LogindSession::onLock() {
    emit locked();
}

void LogindSession::onUnlock() {
    emit unlocked();
}
