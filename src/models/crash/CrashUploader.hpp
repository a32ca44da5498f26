#pragma once

#include "AbstractObject.hpp"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QNetworkReply;

// Sends the reports that earlier crashes left in a folder, one after the other, each as a multipart POST with its
// "key=value" fields, the report itself and the attachments (files, or every file of a listed folder). A report is
// removed only once the receiver answered 2xx; otherwise it stays for the next start. Ends with finished().
class CrashUploader : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(CrashUploader)

public:
    static constexpr int TransferTimeoutMs = 60000;

    CrashUploader(const QString &reportsFolder, const QUrl &url, const QStringList &attachments,
                  QObject *parent = nullptr);
    ~CrashUploader() override;

    // Complete reports of the folder, oldest name first.
    static QStringList pendingReports(const QString &folder);
    // The header fields of a report, in file order.
    static QList<QPair<QByteArray, QByteArray>> readFields(const QByteArray &report);
    // Logs leave the machine only encrypted: HTTPS, or plain HTTP to this machine's loopback.
    static bool isAllowedUrl(const QUrl &url);

    void start();
    bool isRunning() const { return mRunning; }
    int getUploadedCount() const { return mUploadedCount; }
    int getKeptCount() const { return mKeptCount; }

signals:
    void finished(int uploaded, int kept);

private:
    void uploadNext();
    void onReplyFinished();
    void finish();
    QStringList attachmentFiles() const;

    QString mReportsFolder;
    QUrl mUrl;
    QStringList mAttachments;
    QStringList mQueue;
    QString mCurrentReport;
    QNetworkAccessManager mManager;
    QPointer<QNetworkReply> mReply;
    bool mRunning = false;
    int mUploadedCount = 0;
    int mKeptCount = 0;
};
