#include "Thread.hpp"

#include "Locale.hpp"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QFileInfo>

#include <unistd.h>

namespace {
std::atomic<Thread *> gParlovoxThread{nullptr};
} // namespace

Thread::Thread(QObject *parent) : QThread(parent) {}

Thread::~Thread() = default;

QObject *Thread::getContextObject() const {
    return mContextObject.load(std::memory_order_acquire);
}

void Thread::run() {
    qInfo() << "Thread is running";
    mSystemId.store(gettid(), std::memory_order_release);
    mContextObject.store(new QObject(), std::memory_order_release);
    Locale::useUtf8();
    while (exec() > 0) {
    }
    // Deleted here, in its own thread: once the loop has ended nothing would run a deferred deletion.
    delete mContextObject.exchange(nullptr, std::memory_order_acq_rel);
}

// wait() returns when run() has returned, before the system thread has run its thread-exit destructors. GLib's
// destructors abort when the process exits meanwhile, so wait until the kernel has released the thread too.
void Thread::stopAndJoin() {
    exit(0);
    wait();
    const long id = mSystemId.exchange(0, std::memory_order_acq_rel);
    if (id <= 0)
        return;
    const QString task = QStringLiteral("/proc/self/task/%1").arg(id);
    QDeadlineTimer deadline(2000);
    while (QFileInfo::exists(task) && !deadline.hasExpired())
        QThread::usleep(100);
}

Thread *Thread::getParlovoxThread() {
    return gParlovoxThread.load(std::memory_order_acquire);
}

void Thread::setParlovoxThread(Thread *thread) {
    gParlovoxThread.store(thread, std::memory_order_release);
}

bool Thread::isInParlovoxThread() {
    auto thread = getParlovoxThread();
    return thread && QThread::currentThread() == thread;
}

bool Thread::mustBeInParlovoxThread(const QString &context) {
    if (!getParlovoxThread() || isInParlovoxThread())
        return true;
    qCritical().noquote() << "[Thread] Not processing in Parlovox thread from " + context;
    return false;
}

bool Thread::mustBeInMainThread(const QString &context) {
    auto app = QCoreApplication::instance();
    if (!app)
        return true;
    const bool inMain = app->thread() == QThread::currentThread();
    if (!inMain)
        qCritical().noquote() << "[Thread] Not processing in Main thread from " + context;
    return inMain;
}
