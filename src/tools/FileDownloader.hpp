#pragma once

#include "AbstractObject.hpp"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

// Fetches one file over HTTP(S) into a folder, never over an existing file, and ends with exactly one of
// downloadFinished or downloadFailed. A transfer that makes no progress for a whole stall period is aborted,
// and a file whose SHA-256 differs from the expected one is deleted.
class FileDownloader : public QObject, public AbstractObject {
    Q_OBJECT
    Q_PROPERTY(QUrl url READ getUrl WRITE setUrl NOTIFY urlChanged FINAL)
    Q_PROPERTY(QString downloadFolder READ getDownloadFolder WRITE setDownloadFolder NOTIFY downloadFolderChanged FINAL)
    Q_PROPERTY(qint64 readBytes READ getReadBytes NOTIFY readBytesChanged FINAL)
    Q_PROPERTY(qint64 totalBytes READ getTotalBytes NOTIFY totalBytesChanged FINAL)
    Q_PROPERTY(bool downloading READ getDownloading NOTIFY downloadingChanged FINAL)
    Q_PROPERTY(QString checksum READ getChecksum WRITE setChecksum NOTIFY checksumChanged FINAL)
    QUILBEX7_ABSTRACT_OBJECT(FileDownloader)

public:
    static constexpr int DefaultStallTimeoutMs = 5000;

    explicit FileDownloader(QObject *parent = nullptr);
    ~FileDownloader() override;

    Q_INVOKABLE void download();
    Q_INVOKABLE bool remove();

    QUrl getUrl() const { return mUrl; }
    void setUrl(const QUrl &url);
    QString getDownloadFolder() const { return mDownloadFolder; }
    void setDownloadFolder(const QString &folder);
    qint64 getReadBytes() const { return mReadBytes; }
    qint64 getTotalBytes() const { return mTotalBytes; }
    bool getDownloading() const { return mDownloading; }
    QString getChecksum() const { return mChecksum; }
    void setChecksum(const QString &checksum);

    // The period of the stall check; applies to the next download.
    int getStallTimeout() const { return mTimer.interval(); }
    void setStallTimeout(int milliseconds) { mTimer.setInterval(milliseconds); }
    // Where a download goes when no folder was set; the program's download folder when empty.
    void setDefaultDownloadFolder(const QString &folder) { mDefaultDownloadFolder = folder; }

    // The first free path for the URL's file name in the folder given by prefix (ending with a separator).
    static QString getDownloadFilePath(const QString &prefix, const QUrl &url);
    // Lower-case hexadecimal SHA-256 of a file; empty when it cannot be read.

signals:
    void urlChanged(const QUrl &url);
    void downloadFolderChanged(const QString &downloadFolder);
    void readBytesChanged(qint64 readBytes);
    void totalBytesChanged(qint64 totalBytes);
    void downloadingChanged(bool downloading);
    void checksumChanged();
    void downloadFinished(const QString &filePath);
    void downloadFailed();

private:
    void setDownloading(bool downloading);
    void setReadBytes(qint64 readBytes);
    void setTotalBytes(qint64 totalBytes);

    void onReadyRead();
    void onFinished();
    void onError(QNetworkReply::NetworkError code);
    void onDownloadProgress(qint64 received, qint64 total);
    void onSslErrors(const QList<QSslError> &errors);
    void onTimeout();
    void onOutputError();
    void discardDestination();
    void cleanDownloadEnd();

    QUrl mUrl;
    QString mDownloadFolder;
    QString mDefaultDownloadFolder;
    QFile mDestinationFile;
    QString mChecksum;
    qint64 mReadBytes = 0;
    qint64 mTotalBytes = 0;
    bool mDownloading = false;
    QPointer<QNetworkReply> mNetworkReply;
    QNetworkAccessManager mManager;
    qint64 mTimeoutReadBytes = 0;
    QTimer mTimer;
};
