/*
 * Downloads, opens, exports and deletes the file behind one message content, and tells what
 * changed through signals. A download takes its folder from the saved settings, cleans the given
 * name, checks the message's state and gives the content a free path before the engine is asked to
 * fetch it. openFile falls back to that download when there is nothing local to open. The content
 * supplies the paths, the message model the state and the transfers.
 */
#include "ChatMessageContentModel.hpp"

#include "ChatMessageModel.hpp"
#include "Files.hpp"
#include "Paths.hpp"
#include "Thread.hpp"
#include "models/file/FileKinds.hpp"
#include "models/setting/SettingsModel.hpp"
#include "models/text/TextBridge.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <parlovox/content.hh>

namespace {
// The download folder of the saved settings, read in this thread, where the settings model lives.
QString downloadFolder() {
    const auto settings = SettingsModel::getInstance();
    // The default path stands in when the settings model is missing or its folder is empty.
    // cleanPath drops a closing slash except on a root, so the separator is added afterwards and a
    // file name can be appended directly.
    QString folder = settings ? settings->getDownloadFolder() : QString();
    folder = QDir::cleanPath(folder.isEmpty() ? Paths::getDownloadDirPath() : folder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

// A name a peer chose may hold a path: only its last component, without control characters, is kept, cut to
// what a file system takes.
QString safeFileName(const QString &name) {
    // Both separators are cut whatever the platform: ../../a.txt and C:\tmp\a.txt both end as
    // a.txt, and a name ending in a slash leaves nothing, which becomes "file" below.
    QString last = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    QString clean;
    for (const QChar c : last)
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            clean += c;
    if (clean.isEmpty() || clean == QLatin1String(".") || clean == QLatin1String(".."))
        clean = QStringLiteral("file");
    QByteArray bytes = clean.toUtf8();
    // The limit counts UTF-8 bytes, not characters: 100 characters of three bytes make 300 bytes
    // and lose 15 characters to reach 255.
    while (bytes.size() > 255) {
        clean.chop(1);
        bytes = clean.toUtf8();
    }
    return clean;
}

// Compares the folder that would hold path with the given one, both with links and dots resolved,
// so only a direct child passes. The file itself need not exist, but the folder must:
// canonicalFilePath is empty for a missing one, and the answer is then false.
bool liesIn(const QString &path, const QString &folder) {
    const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return !canonicalFolder.isEmpty() && parent == canonicalFolder;
}

bool openLocal(const QString &path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
} // namespace

ChatMessageContentModel::ChatMessageContentModel(const std::shared_ptr<parlovox::Content> &content,
                                                 const std::shared_ptr<ChatMessageModel> &chatMessageModel)
    : mContent(content), mChatMessageModel(chatMessageModel) {
    if (mContent && (mContent->isFile() || mContent->isFileEncrypted() || mContent->isFileTransfer()))
        createThumbnail();
    // The state is read from the message model again instead of taken from the signal. With this
    // as context, the connection ends with the object.
    if (mChatMessageModel)
        connect(mChatMessageModel.get(), &ChatMessageModel::msgStateChanged, this,
                [this]() { emit messageStateChanged(mChatMessageModel->getState()); });
}

ChatMessageContentModel::~ChatMessageContentModel() {
    Thread::mustBeInParlovoxThread(QStringLiteral("~") + getClassName());
    mChatMessageModel = nullptr;
    mContent = nullptr;
}

const std::shared_ptr<parlovox::Content> &ChatMessageContentModel::getContent() const {
    return mContent;
}

std::shared_ptr<ChatMessageModel> ChatMessageContentModel::getChatMessageModel() const {
    return mChatMessageModel;
}

// Tells presence, thumbnail and path in this order, or nothing while the content has no path.
void ChatMessageContentModel::createThumbnail() {
    const QString path = TextBridge::toQString(mContent->getFilePath());
    if (path.isEmpty())
        return;
    emit wasDownloadedChanged(mContent, QFileInfo(path).isFile());
    emit thumbnailChanged(FileKinds::thumbnailUrl(path).toString());
    emit filePathChanged(mContent, path);
}

bool ChatMessageContentModel::downloadFile(const QString &name, QString *error) {
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QString folder = downloadFolder();
    const QString fileName = safeFileName(name);
    const QString wanted = folder + fileName;
    qDebug().noquote() << "try to download" << Files::findFreeFilePath(wanted);
    if (!mChatMessageModel)
        return fail(tr("download_error_object_doesnt_exist"));

    using State = parlovox::ChatMessage::State;
    const auto state = mChatMessageModel->getState();
    // The states that break out go on to a fetch; a transfer already running counts as success
    // without a second request.
    switch (state) {
    case State::Delivered:
    case State::FileTransferDone:
    case State::DeliveredToUser:
    case State::Displayed:
        break;
    case State::FileTransferInProgress:
        return true;
    case State::FileTransferError:
        // A fetch that failed may be asked again; a file of ours that failed is sent again, not fetched.
        if (!mChatMessageModel->getMonitor()->isOutgoing())
            break;
        [[fallthrough]];
    default:
        qWarning().noquote() << "Wrong message state when requesting downloading, state="
                             << ParlovoxEnums::fromSdk(state);
        return fail(tr("download_file_server_error")
                        .arg(ParlovoxEnums::chatMessageStateToString(ParlovoxEnums::fromSdk(state))));
    }

    // The folder must exist before the check below, as liesIn refuses a folder it cannot resolve.
    QDir().mkpath(folder);
    bool found = false;
    const QString freePath = Files::findFreeFilePath(wanted, &found);
    if (!found || !liesIn(freePath, folder)) {
        qWarning().noquote() << QStringLiteral("Unable to create safe file path for: %1.").arg(name);
        return fail(tr("download_file_error_no_safe_file_path").arg(name));
    }
    mContent->setFilePath(TextBridge::toStdString(freePath));
    if (!mContent->isFileTransfer()) {
        qWarning().noquote() << "file transfer is not available";
        return fail(tr("download_file_error_file_transfer_unavailable"));
    }
    if (mContent->getName().empty()) {
        qWarning().noquote() << "content name is null, can't download it !";
        return fail(tr("download_file_error_null_name"));
    }
    qDebug().noquote() << log().arg(QStringLiteral("download file : %1").arg(name));
    if (!mChatMessageModel->getMonitor()->downloadContent(mContent)) {
        qWarning().noquote() << QStringLiteral("Unable to download file of entry %1.").arg(name);
        return fail(tr("download_file_error_unable_to_download").arg(name));
    }
    return true;
}

void ChatMessageContentModel::cancelDownloadFile() {
    if (mChatMessageModel && mChatMessageModel->getMonitor())
        mChatMessageModel->getMonitor()->cancelFileTransfer();
}

void ChatMessageContentModel::openFile(const QString &name, bool wasDownloaded, bool showDirectory) {
    const QString path = TextBridge::toQString(mContent->getFilePath());
    // A file counts as local when it was downloaded or is our own, provided the content has a
    // path.
    if (mChatMessageModel && ((!wasDownloaded && !mChatMessageModel->getMonitor()->isOutgoing()) || path.isEmpty())) {
        downloadFile(name);
        return;
    }
    const QFileInfo info(path);
    // A file that has gone from disk, or that could not be opened, leads to its folder instead.
    const bool folder = showDirectory || !info.exists();
    if (!openLocal(folder ? info.absolutePath() : info.absoluteFilePath()) && !folder)
        openLocal(info.absolutePath());
}

bool ChatMessageContentModel::saveAs(const QString &path) {
    // When the export gives no path, the content's own file is the source.
    const QString exported = TextBridge::toQString(mContent->exportPlainFile());
    const QString source = exported.isEmpty() ? TextBridge::toQString(mContent->getFilePath()) : exported;
    bool saved = false;
    if (!source.isEmpty()) {
        // The path may come percent-encoded, as in a URL: a%20b.txt is written as a b.txt.
        const QString destination = QUrl::fromPercentEncoding(path.toUtf8());
        QFile in(source);
        // Written beside the destination and renamed over it at the end: a failed copy leaves the old file.
        QSaveFile out(destination);
        if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly)) {
            saved = true;
            while (saved && !in.atEnd()) {
                // Copies 64 KiB at a time. An empty chunk before the end means a read error and
                // ends the loop, which could otherwise spin on it. An empty source skips the loop
                // and still counts as saved.
                const QByteArray chunk = in.read(1 << 16);
                saved = !chunk.isEmpty() && out.write(chunk) == chunk.size();
            }
            saved = saved && in.error() == QFileDevice::NoError;
            if (saved)
                saved = out.commit();
            else
                out.cancelWriting();
        }
        // The exported copy is deleted here whether or not the save worked.
        if (!exported.isEmpty())
            QFile::remove(exported);
        if (saved)
            openLocal(destination);
    }
    emit fileSavedChanged(saved);
    return saved;
}

void ChatMessageContentModel::removeDownloadedFile(const QString &path) {
    if (!path.isEmpty())
        QFile::remove(path);
}
