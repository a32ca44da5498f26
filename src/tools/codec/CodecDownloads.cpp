/*
 * Builds the list of downloadable video codecs and refreshes the installed ones. The update check
 * walks that list in the SDK thread, then posts one download per outdated codec to the GUI thread,
 * where a temporary object ties the codec's life to its outcome signals.
 */
#include "CodecDownloads.hpp"

#include "App.hpp"
#include "SafeConnection.hpp"
#include "Thread.hpp"
#include "cores/payloadtype/DownloadablePayloadTypeCore.hpp"

namespace CodecDownloads {

QList<QSharedPointer<DownloadablePayloadTypeCore>> videoPayloadTypes() {
    QList<QSharedPointer<DownloadablePayloadTypeCore>> entries;
    const QString url = QStringLiteral(QUILBEX7_H264_CODEC_URL);
    if (url.isEmpty())
        return entries;
    entries << DownloadablePayloadTypeCore::create(
        PayloadTypeCore::Video, QStringLiteral("H264"), QStringLiteral("H.264 over FFmpeg's libavcodec"), url,
        QStringLiteral(QUILBEX7_H264_CODEC_INSTALL_NAME), QStringLiteral(QUILBEX7_H264_CODEC_SHA256));
    return entries;
}

void checkUpdates() {
    Thread::mustBeInParlovoxThread(QStringLiteral("[Utils]: checkDownloadedCodecsUpdates"));
    for (const auto &codec : videoPayloadTypes()) {
        if (!codec->shouldDownloadUpdate())
            continue;
        // Capturing the shared pointer by value keeps the codec alive after the loop's temporary
        // list is gone.
        CrossThread::post(App::getInstance(), [codec]() {
            // The connections hold the codec until its attempt has ended, whichever way.
            auto attempt = new QObject(App::getInstance());
            // Deletion is deferred because this runs inside a signal of the codec; destroying the
            // object drops the connections and the references they hold.
            const auto ended = [attempt, codec]() { attempt->deleteLater(); };
            QObject::connect(codec.get(), &DownloadablePayloadTypeCore::loaded, attempt, ended);
            QObject::connect(codec.get(), &DownloadablePayloadTypeCore::downloadError, attempt, ended);
            QObject::connect(codec.get(), &DownloadablePayloadTypeCore::extractError, attempt, ended);
            codec->downloadAndExtract(true);
        });
    }
}

} // namespace CodecDownloads
