#include "ThumbnailJob.hpp"

#include "ThumbnailProvider.hpp"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>

namespace {
class ThumbnailPool : public QThreadPool {
public:
    explicit ThumbnailPool(QObject *parent) : QThreadPool(parent) { setMaxThreadCount(1); }
    // Pictures not begun are not waited for at exit.
    ~ThumbnailPool() override { clear(); }
};

// The thread yields most of its core to the program's others while they want it, yet still runs beside them: Qt's
// idle priority is the kernel's idle class, which a machine kept busy by anything else hardly ever runs.
void yieldToOtherThreads() {
    thread_local const bool lowered = ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10) == 0;
    Q_UNUSED(lowered)
}
} // namespace

ThumbnailJob::ThumbnailJob(QString path, std::shared_ptr<std::atomic_bool> cancelled)
    : mPath(std::move(path)), mCancelled(std::move(cancelled)) {}

void ThumbnailJob::run() {
    yieldToOtherThreads();
    emit done(*mCancelled ? QImage() : ThumbnailAsyncImageResponse::thumbnailOf(mPath));
}

QThreadPool &ThumbnailJob::pool() {
    // The application's child when made on its thread, and made anew for an application made after the one that
    // owned it: it is done with the picture it reduces while Qt's own image threads, which the reducing uses, are
    // still there. Those go at exit before a pool kept in static storage would, which then waited for ever.
    static QPointer<ThumbnailPool> pool;
    if (!pool) {
        auto app = QCoreApplication::instance();
        pool = new ThumbnailPool(app && app->thread() == QThread::currentThread() ? app : nullptr);
    }
    return *pool;
}
