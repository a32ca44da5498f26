/*
 * Keeps the rows of a message's contents or of a composer's attachments, and turns file paths into
 * new attachments. Setting a message emits lUpdate, which setSelf ties to reload, and reload
 * rebuilds the rows from that message. Paths arrive through lAddFiles, are sorted out by addFiles
 * in the main thread, become contents in the SDK thread, and return to the main thread to be
 * appended. Both signals depend on mModelConnection, so setSelf must run before either has an
 * effect here.
 */
#include "ChatMessageContentList.hpp"

#include "App.hpp"
#include "ChatMessageContentCore.hpp"
#include "ChatMessageContentGui.hpp"
#include "Thread.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "cores/chat/message/ChatMessageGui.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QFileInfo>
#include <QJSEngine>
#include <QMimeDatabase>

#include <parlovox/content.hh>
#include <parlovox/core.hh>

namespace {

// Free functions have no tr of their own; borrowing the list's keeps the title in the same
// translation context as the messages below.
QString popupTitle() {
    return ChatMessageContentList::tr("popup_error_title");
}

void showError(const QString &text) {
    Utils::showInformationPopup(popupTitle(), text, false);
}

} // namespace

QSharedPointer<ChatMessageContentList> ChatMessageContentList::create() {
    // The last reference may be dropped in another thread. deleteLater puts the deletion in the
    // event loop of the list's own thread, where the destructor's check passes.
    QSharedPointer<ChatMessageContentList> list(new ChatMessageContentList(nullptr), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    // Needs the finished shared pointer, because the connection is built from it; the constructor
    // could not do this.
    list->setSelf(list);
    return list;
}

ChatMessageContentList::ChatMessageContentList(QObject *parent) : ListProxy(parent) {
    Thread::mustBeInMainThread(getClassName());
    // Shared pointers own the list, so the QML engine must not collect it even if it is handed a
    // pointer.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ChatMessageContentList::~ChatMessageContentList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    mModelConnection = nullptr;
    mChatMessageCore = nullptr;
}

void ChatMessageContentList::setSelf(QSharedPointer<ChatMessageContentList> me) {
    mModelConnection = SafeConnection<ChatMessageContentList, CoreModel>::create(me, CoreModel::getInstance());
    mModelConnection->makeConnectToModel(&ChatMessageContentList::lUpdate, [this]() { reload(); });
    mModelConnection->makeConnectToModel(&ChatMessageContentList::lAddFiles,
                                         [this](const QStringList &paths) { addFiles(paths); });
    emit lUpdate();
}

// Setting the message already held does nothing, so the rows are not rebuilt. chatMessageChanged
// goes out before lUpdate: a directly connected handler already finds the new message, but still
// the old rows.
void ChatMessageContentList::setChatMessageCore(QSharedPointer<ChatMessageCore> chatMessageCore) {
    if (mChatMessageCore == chatMessageCore)
        return;
    mChatMessageCore = std::move(chatMessageCore);
    emit chatMessageChanged();
    emit lUpdate();
}

void ChatMessageContentList::setChatMessageGui(ChatMessageGui *chatMessageGui) {
    setChatMessageCore(chatMessageGui ? chatMessageGui->getSharedCore() : nullptr);
}

ChatMessageGui *ChatMessageContentList::getChatMessageGui() const {
    if (!mChatMessageCore)
        return nullptr;
    auto *handle = new ChatMessageGui(mChatMessageCore);
    QJSEngine::setObjectOwnership(handle, QJSEngine::JavaScriptOwnership);
    return handle;
}

// Replaces all rows with the contents of the message. It also runs again whenever a content of the
// message changes its thumbnail, since that signal is wired to lUpdate below.
void ChatMessageContentList::reload() {
    // Must come before the rows are cleared, as they tell which contents were connected. A content
    // that stays across reloads would otherwise gain one more connection each time, and a single
    // thumbnail change would emit lUpdate twice, then three times, and so on.
    for (const auto &content : getSharedList<ChatMessageContentCore>()) {
        if (!content)
            continue;
        disconnect(content.get(), &ChatMessageContentCore::thumbnailChanged, this, nullptr);
    }
    // Without a message the rows are attachments that exist nowhere else, so an update must leave
    // them in place.
    if (!mChatMessageCore)
        return;
    const auto contents = mChatMessageCore->getChatMessageContentList();
    for (const auto &content : contents) {
        connect(content.get(), &ChatMessageContentCore::thumbnailChanged, this, &ChatMessageContentList::lUpdate);
    }
    beginResetModel();
    mList.clear();
    for (const auto &content : contents)
        mList.append(content.template objectCast<QObject>());
    endResetModel();
}

// Sorts the paths into missing, not a file, accepted and over the limit, with at most one popup
// for each kind of refusal. One bad path does not stop the others from being attached. A lone
// missing path or non-file is named in its popup; several are only counted.
void ChatMessageContentList::addFiles(const QStringList &paths) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // Rows already present use up the limit of 12. With 10 rows and 5 valid files, the first two
    // pass (0 + 10 and 1 + 10 are below 12) and the other three are counted as over the limit.
    const qsizetype rows = mList.size();
    QList<QFileInfo> batch;
    int missing = 0;
    QString lastMissing;
    int notFiles = 0;
    QString lastNotFile;
    int overLimit = 0;
    for (const QString &path : paths) {
        QFileInfo file(path);
        // Existence is tested first because isFile is also false for a missing path, which would
        // then be reported as not a file.
        if (!file.exists()) {
            ++missing;
            lastMissing = path;
        } else if (!file.isFile()) {
            // A named pipe or a device would hold whoever reads it; a folder is no file to send.
            ++notFiles;
            lastNotFile = path;
        } else if (batch.size() + rows < MaxFileCount) {
            batch.append(file);
        } else {
            ++overLimit;
        }
    }
    if (missing == 1)
        showError(tr("popup_error_path_does_not_exist_message").arg(lastMissing));
    else if (missing > 1)
        showError(tr("popup_error_nb_files_not_found_message").arg(missing));
    if (notFiles == 1)
        showError(tr("popup_error_not_a_file_message").arg(lastNotFile));
    else if (notFiles > 1)
        showError(tr("popup_error_nb_not_files_message").arg(notFiles));
    if (overLimit > 0)
        showError(tr("popup_error_max_files_count_message", "", overLimit));

    auto connection = mModelConnection.get();
    connection->invokeToModel([this, connection, batch]() {
        Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
        QList<QSharedPointer<ChatMessageContentCore>> attachments;
        int tooBig = 0;
        int unsupported = 0;
        QString lastUnsupported;
        const auto core = CoreModel::getInstance()->getCore();
        for (const QFileInfo &file : batch) {
            const qint64 size = file.size();
            if (size > MaxFileSize) {
                ++tooBig;
                qWarning().noquote() << log().arg(
                    QStringLiteral("Unable to send file. (Size limit=%1)").arg(MaxFileSize));
                continue;
            }
            const QString name = file.fileName();
            const QString path = file.filePath();
            auto content = core ? core->createContent() : nullptr;
            // Without a core no content can be made either, so each file is then logged and
            // skipped without a popup.
            if (!content) {
                qWarning().noquote() << log().arg(QStringLiteral("No content could be made for: `%1`.").arg(path));
                continue;
            }
            // The SDK takes type and subtype apart: "image/png" gives "image" and "png". A name
            // that does not split into exactly two parts is refused.
            const QStringList mimeType = QMimeDatabase().mimeTypeForFile(path).name().split(QLatin1Char('/'));
            if (mimeType.size() != 2) {
                ++unsupported;
                lastUnsupported = path;
                qWarning().noquote() << log().arg(
                    QStringLiteral("Unable to get supported mime type for: `%1`.").arg(path));
                continue;
            }
            content->setType(Utils::toStdString(mimeType.at(0)));
            content->setSubtype(Utils::toStdString(mimeType.at(1)));
            content->setSize(static_cast<std::size_t>(size));
            content->setName(name.toStdString());
            content->setFilePath(Utils::toStdString(path));
            attachments.append(ChatMessageContentCore::create(content, nullptr));
        }
        if (tooBig > 0)
            showError(tr("popup_error_file_too_big_message", "", tooBig).arg(MaxFileSize));
        if (unsupported == 1)
            showError(tr("popup_error_unsupported_file_message").arg(lastUnsupported));
        else if (unsupported > 1)
            showError(tr("popup_error_unsupported_files_message").arg(unsupported));
        // Rows may change only in the main thread, so the finished contents go back there
        // together.
        connection->invokeToCore([this, attachments]() {
            for (const auto &attachment : attachments) {
                connect(attachment.get(), &ChatMessageContentCore::isFileChanged, this,
                        [this, item = attachment.get()]() {
                            // The row is looked up when the signal comes, since removing an
                            // earlier attachment shifts the later ones. An attachment no longer in
                            // the list gives no update.
                            int row = -1;
                            if (get(item, &row))
                                emit dataChanged(index(row), index(row));
                        });
                add(attachment.template objectCast<QObject>());
                // Asked for only once the attachment is connected and has its row.
                emit attachment->lCreateThumbnail(true);
            }
        });
    });
}

// Each call makes a new handle, which the JavaScript engine owns through the handle's constructor.
// A row out of range or one that holds no content gives an empty QVariant.
QVariant ChatMessageContentList::data(const QModelIndex &index, int role) const {
    auto content =
        qSharedPointerObjectCast<ChatMessageContentCore>(hasElement(index, role) ? mList.at(index.row()) : nullptr);
    if (!content)
        return QVariant();
    return QVariant::fromValue(new ChatMessageContentGui(content));
}
