#include "CrashUploader.hpp"

#include "CrashHandler.hpp"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// Names go between quotes in the part headers.
QByteArray quotedSafe(QByteArray name) {
    for (char &c : name)
        if (c == '"' || c == '\\' || c == '\r' || c == '\n')
            c = '_';
    return name;
}

QHttpPart formField(const QByteArray &name, const QByteArray &value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArray("form-data; name=\"") + quotedSafe(name) + '"');
    part.setBody(value);
    return part;
}

QHttpPart filePart(const QByteArray &name, const QString &fileName, const QByteArray &contentType,
                   const QByteArray &content) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray("form-data; name=\"") + quotedSafe(name) +
                                                                  "\"; filename=\"" + quotedSafe(fileName.toUtf8()) +
                                                                  '"');
    part.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    part.setBody(content);
    return part;
}
} // namespace

CrashUploader::CrashUploader(const QString &reportsFolder, const QUrl &url, const QStringList &attachments,
                             QObject *parent)
    : QObject(parent), mReportsFolder(reportsFolder), mUrl(url), mAttachments(attachments) {}

CrashUploader::~CrashUploader() {
    if (mReply) {
        mReply->disconnect(this);
        mReply->abort();
        mReply->deleteLater();
    }
}

QStringList CrashUploader::pendingReports(const QString &folder) {
    const QDir dir(folder);
    QStringList reports;
    const QStringList names =
        dir.entryList({QStringLiteral("*") + QLatin1String(CrashHandler::ReportSuffix)}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        reports << dir.absoluteFilePath(name);
    return reports;
}

QList<QPair<QByteArray, QByteArray>> CrashUploader::readFields(const QByteArray &report) {
    QList<QPair<QByteArray, QByteArray>> fields;
    for (const QByteArray &line : report.split('\n')) {
        if (line.isEmpty())
            break;
        const qsizetype separator = line.indexOf('=');
        if (separator > 0)
            fields.append({line.left(separator), line.mid(separator + 1)});
    }
    return fields;
}

bool CrashUploader::isAllowedUrl(const QUrl &url) {
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

void CrashUploader::start() {
    if (mRunning)
        return;
    mRunning = true;
    mUploadedCount = 0;
    mKeptCount = 0;
    mQueue = pendingReports(mReportsFolder);
    // Always later, so that whoever started it can connect to finished first.
    QMetaObject::invokeMethod(this, &CrashUploader::uploadNext, Qt::QueuedConnection);
}

QStringList CrashUploader::attachmentFiles() const {
    QStringList files;
    for (const QString &path : mAttachments) {
        const QFileInfo info(path);
        if (info.isDir()) {
            const QDir dir(path);
            for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
                files << dir.absoluteFilePath(name);
        } else if (info.isFile()) {
            files << info.absoluteFilePath();
        }
    }
    return files;
}

void CrashUploader::uploadNext() {
    if (!isAllowedUrl(mUrl) && !mQueue.isEmpty()) {
        qWarning().noquote() << log().arg(QStringLiteral("Crash reports are kept: %1 is neither HTTPS nor loopback.")
                                              .arg(mUrl.toString(QUrl::RemoveUserInfo)));
        mKeptCount += int(mQueue.size());
        mQueue.clear();
    }
    if (mQueue.isEmpty()) {
        finish();
        return;
    }
    mCurrentReport = mQueue.takeFirst();
    QFile reportFile(mCurrentReport);
    if (!reportFile.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << log().arg(
            QStringLiteral("Unable to read crash report %1: %2").arg(mCurrentReport, reportFile.errorString()));
        ++mKeptCount;
        uploadNext();
        return;
    }
    const QByteArray report = reportFile.readAll();

    auto multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const auto fields = readFields(report);
    for (const auto &[key, value] : fields)
        multiPart->append(formField(key, value));
    multiPart->append(filePart("report", QFileInfo(mCurrentReport).fileName(), "text/plain", report));
    // Read now rather than streamed: a log still being written would break the announced length.
    for (const QString &path : attachmentFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString name = QFileInfo(path).fileName();
        multiPart->append(filePart(name.toUtf8(), name, "application/octet-stream", file.readAll()));
    }

    QNetworkRequest request(mUrl);
    request.setTransferTimeout(TransferTimeoutMs);
    mReply = mManager.post(request, multiPart);
    multiPart->setParent(mReply);
    connect(mReply, &QNetworkReply::finished, this, &CrashUploader::onReplyFinished);
}

void CrashUploader::onReplyFinished() {
    QNetworkReply *reply = mReply;
    if (!reply)
        return;
    mReply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        if (QFile::remove(mCurrentReport))
            qInfo().noquote() << log().arg(QStringLiteral("Crash report %1 sent.").arg(mCurrentReport));
        else
            qWarning().noquote() << log().arg(
                QStringLiteral("Crash report %1 sent but not removed.").arg(mCurrentReport));
        ++mUploadedCount;
    } else {
        qWarning().noquote() << log().arg(QStringLiteral("Crash report %1 kept for the next start: %2 (HTTP %3)")
                                              .arg(mCurrentReport, reply->errorString())
                                              .arg(status));
        ++mKeptCount;
    }
    mCurrentReport.clear();
    uploadNext();
}

void CrashUploader::finish() {
    mRunning = false;
    qInfo().noquote() << log().arg(
        QStringLiteral("Crash reports: %1 sent, %2 kept.").arg(mUploadedCount).arg(mKeptCount));
    emit finished(mUploadedCount, mKeptCount);
}
