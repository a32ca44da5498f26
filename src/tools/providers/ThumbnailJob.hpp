#pragma once

#include <QImage>
#include <QObject>
#include <QRunnable>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>

// The reducing of one picture to its thumbnail, run by the pool of thumbnails: one thread of low priority, which
// leaves most of its core to the program's other threads while they want it. Tells its outcome by a signal, queued
// to the response that made it; gone with that response, the outcome goes nowhere.
class ThumbnailJob : public QObject, public QRunnable {
    Q_OBJECT

public:
    ThumbnailJob(QString path, std::shared_ptr<std::atomic_bool> cancelled);

    void run() override;

    static QThreadPool &pool();

signals:
    // Null when nothing could be made, or when cancelled before it started.
    void done(const QImage &thumbnail);

private:
    QString mPath;
    std::shared_ptr<std::atomic_bool> mCancelled;
};
