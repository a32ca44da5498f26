#include "LockEventFilter.hpp"

#include "platform/LogindSession.hpp"

LockEventFilter::LockEventFilter(QObject *parent) : LockEventFilter(new LogindSession(), parent) {}

LockEventFilter::LockEventFilter(LogindSession *session, QObject *parent) : QObject(parent) {
    session->setParent(this);
    // Locking needs no answer: only the return of the user matters.
    connect(session, &LogindSession::unlocked, this, &LockEventFilter::sessionUnlocked);
}

bool LockEventFilter::nativeEventFilter(const QByteArray &, void *, qintptr *) {
    return false;
}
