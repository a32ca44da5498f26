#include "ThumbnailJob.hpp"

#include "ThumbnailProvider.hpp"

#include <QThread>

namespace {
class ThumbnailPool : public QThreadPool {
public:
    ThumbnailPool() {
        setMaxThreadCount(1);
        setThreadPriority(QThread::IdlePriority);
    }
};
} // namespace

ThumbnailJob::ThumbnailJob(QString path, std::shared_ptr<std::atomic_bool> cancelled)
    : mPath(std::move(path)), mCancelled(std::move(cancelled)) {}

void ThumbnailJob::run() {
    emit done(*mCancelled ? QImage() : ThumbnailAsyncImageResponse::thumbnailOf(mPath));
}

QThreadPool &ThumbnailJob::pool() {
    static ThumbnailPool pool;
    return pool;
}
