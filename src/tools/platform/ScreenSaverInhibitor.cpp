#include "ScreenSaverInhibitor.hpp"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>

namespace {
constexpr auto Service = "org.freedesktop.ScreenSaver";
constexpr auto Path = "/org/freedesktop/ScreenSaver";
constexpr auto Interface = "org.freedesktop.ScreenSaver";
} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QObject *parent)
    : ScreenSaverInhibitor(QDBusConnection::sessionBus(), parent) {}

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection &bus, QObject *parent) : QObject(parent), mBus(bus) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    release();
}

void ScreenSaverInhibitor::inhibit(const QString &application, const QString &reason) {
    mWanted = true;
    if (mPending || mHasCookie)
        return;
    if (!mBus.isConnected()) {
        qWarning() << "[ScreenSaverInhibitor] No session bus: the screen saver cannot be inhibited.";
        emit failed();
        return;
    }
    auto message = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
    message << application << reason;
    mPending = true;
    auto *watcher = new QDBusPendingCallWatcher(mBus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        mPending = false;
        QDBusPendingReply<quint32> answer = *call;
        if (answer.isError()) {
            qWarning().noquote()
                << QStringLiteral("[ScreenSaverInhibitor] Inhibit failed: %1").arg(answer.error().message());
            emit failed();
            return;
        }
        // Released while the answer was on its way: give the cookie back at once.
        if (!mWanted) {
            unInhibit(answer.value());
            return;
        }
        mCookie = answer.value();
        mHasCookie = true;
        emit inhibited(mCookie);
    });
}

void ScreenSaverInhibitor::release() {
    mWanted = false;
    if (!mHasCookie)
        return;
    mHasCookie = false;
    unInhibit(mCookie);
}

void ScreenSaverInhibitor::unInhibit(quint32 cookie) {
    auto message = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
    message << cookie;
    // Not parented: the answer may arrive after this object is gone, and a failure is only worth a log line.
    auto *watcher = new QDBusPendingCallWatcher(mBus.asyncCall(message));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        if (call->isError())
            qWarning().noquote()
                << QStringLiteral("[ScreenSaverInhibitor] UnInhibit failed: %1").arg(call->error().message());
    });
}
