/*
 * Downloads one URL into a newly created file and reports the outcome by signal. Arriving data is
 * written as it comes, while a repeating timer compares the byte count with that of its last tick.
 * Trouble found here, such as a stall or a failed write, only aborts the reply; the abort comes
 * back through onError, which removes the partial file and reports the failure. A reply that ends
 * without an error goes through onFinished, which checks the status and the checksum. The
 * downloading flag is cleared before the final signal, so a slot may start the next download.
 */
#include "FileDownloader.hpp"

#include "Files.hpp"
#include "Paths.hpp"
#include "SafeFile.hpp"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkRequest>
#include <QSslError>

FileDownloader::FileDownloader(QObject *parent) : QObject(parent) {
    mTimer.setInterval(DefaultStallTimeoutMs);
    connect(&mTimer, &QTimer::timeout, this, &FileDownloader::onTimeout);
}

FileDownloader::~FileDownloader() {
    if (mNetworkReply) {
        // The reply's end is of no interest any more: no handler may run on a half-destroyed object.
        mNetworkReply->disconnect(this);
        mNetworkReply->abort();
        mNetworkReply->deleteLater();
    }
    // Only a partial file is removed; one that was completed stays.
    if (mDownloading)
        discardDestination();
}

void FileDownloader::download() {
    if (mDownloading) {
        qWarning().noquote() << log().arg("Unable to download file. Already downloading!");
        return;
    }
    setDownloading(true);

    mNetworkReply = mManager.get(QNetworkRequest(mUrl));
    QNetworkReply *reply = mNetworkReply;
    connect(reply, &QNetworkReply::readyRead, this, &FileDownloader::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &FileDownloader::onFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &FileDownloader::onError);
    connect(reply, &QNetworkReply::downloadProgress, this, &FileDownloader::onDownloadProgress);
    connect(reply, &QNetworkReply::sslErrors, this, &FileDownloader::onSslErrors);

    // The folder chosen here is stored, so later downloads keep using it even if the default
    // changes, until another folder is set.
    if (mDownloadFolder.isEmpty()) {
        mDownloadFolder = mDefaultDownloadFolder.isEmpty() ? Paths::getDownloadDirPath() : mDefaultDownloadFolder;
        emit downloadFolderChanged(mDownloadFolder);
    }

    const QString folder = QDir::cleanPath(mDownloadFolder);
    const QString path = getDownloadFilePath(folder + QDir::separator(), mUrl);
    QString reason = QStringLiteral("outside the download folder");
    // The free name was looked up a moment ago and may have been taken since; exclusive creation
    // then fails instead of writing over that file. The preset reason stands when the first test
    // fails.
    if (SafeFile::isDirectlyIn(path, folder) && SafeFile::createExclusive(path, mDestinationFile, &reason)) {
        mTimeoutReadBytes = 0;
        mTimer.start();
    } else {
        qWarning().noquote() << log().arg(QStringLiteral("Could not create `%1` (%2).").arg(path, reason));
        // What is there is not ours: nothing may remove it.
        mDestinationFile.setFileName(QString());
        // The abort signals its error at once, so onError has ended the download and emitted
        // downloadFailed before this method returns.
        if (mNetworkReply)
            mNetworkReply->abort();
    }
}

bool FileDownloader::remove() {
    // The file name outlives the download, so a finished file can be removed later. While data is
    // still being written the file is open and the call returns false.
    return mDestinationFile.exists() && !mDestinationFile.isOpen() && mDestinationFile.remove();
}

void FileDownloader::setUrl(const QUrl &url) {
    // The URL is named in the log lines of the running transfer, so it stays fixed until the end.
    if (mDownloading) {
        qWarning().noquote() << log().arg("Unable to set url, a file is downloading.");
        return;
    }
    if (mUrl == url)
        return;
    mUrl = url;
    emit urlChanged(mUrl);
}

void FileDownloader::setDownloadFolder(const QString &folder) {
    if (mDownloading) {
        qWarning().noquote() << log().arg("Unable to set download folder, a file is downloading.");
        return;
    }
    if (mDownloadFolder == folder)
        return;
    mDownloadFolder = folder;
    emit downloadFolderChanged(mDownloadFolder);
}

// Accepted during a download too: the value is read only once the file is complete.
void FileDownloader::setChecksum(const QString &checksum) {
    if (mChecksum == checksum)
        return;
    mChecksum = checksum;
    emit checksumChanged();
}

void FileDownloader::setDownloading(bool downloading) {
    if (mDownloading == downloading)
        return;
    mDownloading = downloading;
    emit downloadingChanged(mDownloading);
}

void FileDownloader::setReadBytes(qint64 readBytes) {
    if (mReadBytes == readBytes)
        return;
    mReadBytes = readBytes;
    emit readBytesChanged(mReadBytes);
}

void FileDownloader::setTotalBytes(qint64 totalBytes) {
    if (mTotalBytes == totalBytes)
        return;
    mTotalBytes = totalBytes;
    emit totalBytesChanged(mTotalBytes);
}

namespace {
// A dangling link takes a name as much as a file does.
bool isTaken(const QString &path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// "base(n).suffix", with the base shortened so that the name stays within the length a name may have.
QString numberedName(QString base, int n, const QString &suffix) {
    const QString tail = QStringLiteral("(%1)%2").arg(n).arg(suffix);
    // The limit counts UTF-8 bytes, not characters, so "é" uses two. The tail is kept whole; when
    // the number grows from 9 to 10, a name at the limit loses one more character of its base.
    while (!base.isEmpty() && (base + tail).toUtf8().size() > SafeFile::MaxNameBytes)
        base.chop(1);
    return base + tail;
}
} // namespace

QString FileDownloader::getDownloadFilePath(const QString &prefix, const QUrl &url) {
    // Decoding comes before the split, so an encoded slash separates like a plain one and cannot
    // end up in the name. Without a slash, lastIndexOf gives -1 and the whole path is taken.
    const QString urlPath = url.path(QUrl::FullyDecoded);
    const QString last = urlPath.mid(urlPath.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = last.isEmpty() ? QStringLiteral("download") : SafeFile::sanitizeName(last);
    if (!isTaken(prefix + name))
        return prefix + name;

    // Only the last suffix is split off: if "photo.tar.gz" is taken, "photo.tar(1).gz" is tried
    // next, then "photo.tar(2).gz". A name whose only dot comes first has an empty base and gets
    // the fallback.
    const QFileInfo info(name);
    QString base = info.completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("download");
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1;; ++n) {
        const QString path = prefix + numberedName(base, n, suffix);
        if (!isTaken(path))
            return path;
    }
}

void FileDownloader::onReadyRead() {
    if (!mNetworkReply || !mDestinationFile.isOpen())
        return;
    const QByteArray data = mNetworkReply->readAll();
    if (mDestinationFile.write(data) != data.size()) {
        onOutputError();
        return;
    }
    // Progress reports are throttled by the network library and the last one before a stall can be dropped;
    // what reached the file is the surer count for the stall check.
    setReadBytes(qMax(mReadBytes, mDestinationFile.pos()));
}

void FileDownloader::onDownloadProgress(qint64 received, qint64 total) {
    setReadBytes(received);
    setTotalBytes(total);
}

void FileDownloader::onTimeout() {
    // With the default period, a transfer standing at 40000 bytes on one tick and still there on
    // the next is aborted, so a stall is noticed 5 to 10 seconds after the last progress.
    if (mReadBytes != mTimeoutReadBytes) {
        mTimeoutReadBytes = mReadBytes;
        return;
    }
    qWarning().noquote() << log().arg(QStringLiteral("Download of %1 failed: timeout.").arg(mUrl.toString()));
    if (mNetworkReply)
        mNetworkReply->abort();
}

void FileDownloader::onFinished() {
    // Failed replies finish too, but onError deals with those.
    if (!mNetworkReply || mNetworkReply->error() != QNetworkReply::NoError)
        return;
    const int status = mNetworkReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply that is itself a redirect does not carry the wanted file, so whatever was written is
    // dropped.
    if (status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308) {
        qWarning().noquote() << log().arg("Request was redirected.");
        discardDestination();
        cleanDownloadEnd();
        emit downloadFailed();
        return;
    }

    const QString path = mDestinationFile.fileName();
    qInfo().noquote() << log().arg(QStringLiteral("Download of %1 finished to %2").arg(mUrl.toString(), path));
    // Closing writes out buffered data, which must be on disk before the digest is read back by
    // path.
    mDestinationFile.close();
    cleanDownloadEnd();

    const QString digest = Files::checksum(path);
    // The comparison is exact, including letter case; without an expected checksum the digest is
    // not compared.
    if (mChecksum.isEmpty() || mChecksum == digest) {
        emit downloadFinished(path);
        return;
    }
    qCritical().noquote() << log().arg(QStringLiteral("File cannot be downloaded : Bad checksum ") + digest);
    discardDestination();
    emit downloadFailed();
}

void FileDownloader::onError(QNetworkReply::NetworkError code) {
    // Cancellation comes from our own aborts, whose reason has already been logged.
    if (code != QNetworkReply::OperationCanceledError)
        qWarning().noquote() << log().arg(
            QStringLiteral("Download of %1 failed: %2").arg(mUrl.toString(), mNetworkReply->errorString()));
    discardDestination();
    cleanDownloadEnd();
    emit downloadFailed();
}

void FileDownloader::onOutputError() {
    qWarning().noquote() << log().arg(QStringLiteral("Could not write into `%1` (%2).")
                                          .arg(mDestinationFile.fileName(), mDestinationFile.errorString()));
    if (mNetworkReply)
        mNetworkReply->abort();
}

// The errors are logged but not ignored, so the reply goes on to fail and onError ends the
// download.
void FileDownloader::onSslErrors(const QList<QSslError> &errors) {
    for (const QSslError &error : errors)
        qWarning().noquote() << log().arg(QStringLiteral("SSL error: %1").arg(error.errorString()));
}

// Only a file this download created is removed: after a failed creation the name is cleared.
void FileDownloader::discardDestination() {
    mDestinationFile.close();
    if (!mDestinationFile.fileName().isEmpty())
        mDestinationFile.remove();
}

void FileDownloader::cleanDownloadEnd() {
    mTimer.stop();
    if (mNetworkReply) {
        // An aborted reply still signals its end; that must not reach the next download started from our signal.
        mNetworkReply->disconnect(this);
        mNetworkReply->deleteLater();
    }
    setDownloading(false);
}
