/*
 * Holds a copy of one message content for the GUI thread, read from the engine at construction
 * and, for a file, kept current by the model's events. Requests leave as signals that hop to the
 * model in the SDK thread; results hop back into setters that emit only on a change. create must
 * call setSelf, which joins these links for a file, while a text gets its connection from
 * modelConnection when a search first needs one. mDownloadAsked ties a fetch the user asked for to
 * the failure or message state that ends it.
 */
#include "ChatMessageContentCore.hpp"

#include "App.hpp"
#include "QObjectPointer.hpp"
#include "Thread.hpp"
#include "cores/meeting/ConferenceInfoCore.hpp"
#include "cores/meeting/ConferenceInfoGui.hpp"
#include "models/chat/ChatMessageContentModel.hpp"
#include "models/chat/ChatMessageModel.hpp"
#include "models/file/FileKinds.hpp"
#include "models/meeting/ReceivedInvitation.hpp"
#include "models/tool/ToolModel.hpp"
#include "tools/Utils.hpp"
#include "tools/text/MessageText.hpp"

#include <QDir>
#include <QFileInfo>

#include <parlovox/address.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/content.hh>
#include <parlovox/factory.hh>
#include <parlovox/participant.hh>

namespace {

// SDK thread. The room whose participants a text may mention; none for a content outside any message.
std::shared_ptr<parlovox::ChatRoom> chatRoomOf(const std::shared_ptr<ChatMessageModel> &chatMessageModel) {
    if (!chatMessageModel)
        return nullptr;
    const auto message = chatMessageModel->getMonitor();
    return message ? message->getChatRoom() : nullptr;
}

// SDK thread.
QString richTextOf(const QString &text, const QString &searched, const std::shared_ptr<parlovox::ChatRoom> &room) {
    // Participants without an address are left out, and with no room the list stays empty, so no
    // mention can be matched to anyone.
    std::list<std::shared_ptr<const parlovox::Address>> participants;
    if (room)
        for (const auto &participant : room->getParticipants())
            if (participant && participant->getAddress())
                participants.push_back(participant->getAddress());
    // Laid out by the bubble at every frame it is made in: a text longer than a frame can lay out shows its start.
    return ToolModel::encodeTextToQmlRichFormat(MessageText::shownPart(text), searched, {}, participants);
}

// False for an empty path, a missing file or a directory, so true means that there is a file on
// this machine.
bool namesRegularFile(const QString &path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

// Deletion goes through deleteLater so that the core dies in the thread it lives in. The move
// comes last because Qt lets an object be moved only from its current thread, and after it this
// thread no longer owns the core.
QSharedPointer<ChatMessageContentCore>
ChatMessageContentCore::create(const std::shared_ptr<parlovox::Content> &content,
                               const std::shared_ptr<ChatMessageModel> &chatMessageModel) {
    QSharedPointer<ChatMessageContentCore> core(new ChatMessageContentCore(content, chatMessageModel),
                                                &QObject::deleteLater);
    core->setSelf(core);
    core->moveToThread(App::getInstance()->thread());
    return core;
}

ChatMessageContentCore::ChatMessageContentCore(const std::shared_ptr<parlovox::Content> &content,
                                               const std::shared_ptr<ChatMessageModel> &chatMessageModel) {
    // A null content leaves the fields at their defaults and the model null, which setSelf and
    // modelConnection take as nothing to connect.
    if (!content)
        return;
    mName = Utils::toQString(content->getName());
    if (mName.isEmpty()) {
        // The whole file name: the extension tells the viewer what the file is.
        const QString path = Utils::toQString(content->getFilePath());
        if (!path.isEmpty())
            mName = QFileInfo(path).fileName();
    }
    // On Windows this turns C:\docs\a.pdf into C:/docs/a.pdf; elsewhere the path stays as it is.
    mFilePath = QDir::fromNativeSeparators(Utils::toQString(content->getFilePath()));
    mIsFile = content->isFile();
    mIsFileEncrypted = content->isFileEncrypted();
    mIsFileTransfer = content->isFileTransfer();
    mIsCalendar = content->isIcalendar();
    if (mIsCalendar) {
        // An invitation the engine cannot read gets an empty meeting, which no stored meeting backs (haveModel).
        const auto info = parlovox::Factory::get()->createConferenceInfoFromIcalendarContent(content);
        mConferenceInfo = ConferenceInfoCore::create(info);
        // A content outside any message passes a null message. Every outcome but Taken sets the
        // flag, so an outcome added to the enum later counts as ignored until it is handled here.
        mIsInvitationIgnored =
            ReceivedInvitation::outcomeOf(info, chatMessageModel ? chatMessageModel->getMonitor() : nullptr) !=
            ReceivedInvitation::Outcome::Taken;
    }
    mIsMultipart = content->isMultipart();
    mIsText = content->isText();
    mIsVoiceRecording = content->isVoiceRecording();
    mIsVideo = Utils::isVideo(mFilePath);
    mFileSize = content->getFileSize();
    mFileDuration = content->getFileDuration();
    mFileOffset = 0;
    mUtf8Text = Utils::toQString(content->getUtf8Text());
    // No search has been set at this point, so the first rich text carries no search marks. It is
    // made here directly because construction already runs in the SDK thread, where the room may
    // be read.
    mRichFormatText = richTextOf(mUtf8Text, mSearchedTextPart, chatRoomOf(chatMessageModel));
    // A text with nothing to mark up keeps one copy.
    if (mRichFormatText == mUtf8Text)
        mRichFormatText = mUtf8Text;
    // Taken from the disk and not from the engine, so a file that is already present needs no
    // event to count as downloaded.
    mWasDownloaded = namesRegularFile(mFilePath);
    // Without a path the thumbnail stays empty until the model reports one through
    // thumbnailChanged.
    if (!mFilePath.isEmpty())
        mThumbnail = FileKinds::thumbnailUrl(mFilePath);
    // The model is made only for a real content, so testing it for null is enough to know whether
    // there was one.
    mChatMessageContentModel = makeQObject_ptr<ChatMessageContentModel>(content, chatMessageModel);
}

// The connection is released before the model it joins to this core.
ChatMessageContentCore::~ChatMessageContentCore() {
    mChatMessageContentModelConnection = nullptr;
    mChatMessageContentModel = nullptr;
    mConferenceInfo = nullptr;
}

void ChatMessageContentCore::setSelf(QSharedPointer<ChatMessageContentCore> me) {
    if (!mChatMessageContentModel)
        return;
    // Held weakly: a strong pointer to itself would keep the core alive for ever. modelConnection
    // turns it back into a shared one when needed.
    mSelf = me;
    // A text or an invitation never becomes a file: the file requests and events stay unjoined, and its connection
    // waits for a search to mark the text up, which spares every text row of a conversation the objects.
    if (holdsFile())
        connectFile();
}

// Makes the connection on the first successful call and returns the same one afterwards. The
// result is null without a model or once the last shared pointer has gone, so callers test it;
// connectFile need not, because setSelf calls it with both at hand.
SafeConnection<ChatMessageContentCore, ChatMessageContentModel> *ChatMessageContentCore::modelConnection() {
    if (!mChatMessageContentModelConnection && mChatMessageContentModel)
        if (const auto me = mSelf.toStrongRef())
            mChatMessageContentModelConnection =
                SafeConnection<ChatMessageContentCore, ChatMessageContentModel>::create(me, mChatMessageContentModel);
    return mChatMessageContentModelConnection.get();
}

// One sign is enough. A file still on the server may have no local path and is known by its
// transfer flag, while a path alone counts even when all four flags are false.
bool ChatMessageContentCore::holdsFile() const {
    return mIsFile || mIsFileTransfer || mIsFileEncrypted || mIsVoiceRecording || !mFilePath.isEmpty();
}

// Joins each file request to a call posted to the model, and each model event to a setter posted
// back. Values that cross over, such as the name or the content's flags, are copied before the
// hop, so that neither thread reads the other's state.
void ChatMessageContentCore::connectFile() {
    auto connection = modelConnection();
    auto model = mChatMessageContentModel.get();

    connection->makeConnectToModel(&ChatMessageContentCore::lCreateThumbnail, [connection, model](bool) {
        connection->invokeToModel([model]() { model->createThumbnail(); });
    });
    connection->makeConnectToCore(
        &ChatMessageContentModel::thumbnailChanged, [connection, this](const QString &thumbnail) {
            // The model sends a string. Tolerant parsing mends a character such as the space in "a
            // b.png" instead of rejecting the URL.
            connection->invokeToCore([this, url = QUrl(thumbnail, QUrl::TolerantMode)]() { setThumbnail(url); });
        });
    connection->makeConnectToModel(&ChatMessageContentCore::lDownloadFile, [connection, model, this]() {
        // A fetch asked again starts from nothing, whatever an earlier one had got.
        if (!mDownloadAsked)
            setFileOffset(0);
        // Set before the request is posted, so that a refusal or a message state coming back finds
        // it raised.
        mDownloadAsked = true;
        connection->invokeToModel([connection, model, this, name = mName]() {
            QString error;
            if (!model->downloadFile(name, &error))
                connection->invokeToCore([this, error]() {
                    // A refusal ends the request. With the flag down, a transfer error reported
                    // afterwards does not bring up a second popup for it.
                    mDownloadAsked = false;
                    showDownloadError(error);
                });
        });
    });
    connection->makeConnectToCore(&ChatMessageContentModel::wasDownloadedChanged,
                                  [connection, this](const std::shared_ptr<parlovox::Content> &, bool downloaded) {
                                      connection->invokeToCore([this, downloaded]() { setWasDownloaded(downloaded); });
                                  });
    connection->makeConnectToCore(
        &ChatMessageContentModel::filePathChanged,
        [connection, this](const std::shared_ptr<parlovox::Content> &content, const QString &filePath) {
            // The content is read on the engine's side and only plain flags cross over. A null
            // content gives three times false, which leaves the path to decide in
            // onFilePathChanged whether there is a file.
            const bool sdkIsFile = content && content->isFile();
            const bool sdkIsFileTransfer = content && content->isFileTransfer();
            const bool sdkIsFileEncrypted = content && content->isFileEncrypted();
            connection->invokeToCore([this, sdkIsFile, sdkIsFileTransfer, sdkIsFileEncrypted, filePath]() {
                onFilePathChanged(sdkIsFile, sdkIsFileTransfer, sdkIsFileEncrypted, filePath);
            });
        });
    connection->makeConnectToModel(&ChatMessageContentCore::lCancelDownloadFile, [connection, model]() {
        connection->invokeToModel([model]() { model->cancelDownloadFile(); });
    });
    connection->makeConnectToModel(&ChatMessageContentCore::lOpenFile, [connection, model, this](bool showDirectory) {
        // Tested at the moment of the request, since the file may have been moved or deleted after
        // its path was stored. The model is asked only when the file is there; otherwise the user
        // is told which path is missing.
        if (QFileInfo::exists(mFilePath)) {
            connection->invokeToModel([model, name = mName, downloaded = mWasDownloaded, showDirectory]() {
                model->openFile(name, downloaded, showDirectory);
            });
            return;
        }
        Utils::showInformationPopup(tr("popup_error_title"),
                                    tr("popup_open_file_error_does_not_exist_message").arg(mFilePath), false);
    });
    connection->makeConnectToCore(
        &ChatMessageContentModel::messageStateChanged, [connection, this](parlovox::ChatMessage::State state) {
            // Converted before the hop, so the GUI half and the listeners of msgStateChanged
            // handle the application's enum and not the SDK's.
            const auto converted = ParlovoxEnums::fromSdk(state);
            connection->invokeToCore([this, converted]() { onMessageStateChanged(converted); });
        });
    // A file still on the server may have been fetched since the message was read.
    if (mIsFileTransfer && !mWasDownloaded)
        connection->invokeToModel([model]() { model->createThumbnail(); });
}

// Marks the text up again in the SDK thread, because the mentions need the room's participants.
// Text and search are copied at the call, and the former rich text stays on show until the new one
// returns.
void ChatMessageContentCore::updateRichFormatText() {
    auto connection = modelConnection();
    if (!connection)
        return;
    connection->invokeToModel(
        [connection, this, model = mChatMessageContentModel.get(), text = mUtf8Text, searched = mSearchedTextPart]() {
            const QString rich = richTextOf(text, searched, chatRoomOf(model->getChatMessageModel()));
            connection->invokeToCore([this, rich]() { setRichFormatText(rich); });
        });
}

// A regular file on disk counts as a file even when the engine's flag says otherwise. The path is
// set last, so a listener to filePathChanged finds the three flags already up to date.
void ChatMessageContentCore::onFilePathChanged(bool sdkIsFile, bool sdkIsFileTransfer, bool sdkIsFileEncrypted,
                                               const QString &path) {
    setIsFile(sdkIsFile || namesRegularFile(path));
    setIsFileTransfer(sdkIsFileTransfer);
    setIsFileEncrypted(sdkIsFileEncrypted);
    setFilePath(path);
}

// Tells a failed transfer only when the user asked for it; one that was started otherwise fails
// without a popup. Each state is passed on through msgStateChanged in either case.
void ChatMessageContentCore::onMessageStateChanged(ParlovoxEnums::ChatMessageState state) {
    using State = ParlovoxEnums::ChatMessageState;
    // A fetch the user asked for that fails is told, as one refused at once is.
    if (mDownloadAsked && state == State::StateFileTransferError)
        showDownloadError({});
    // Lowered after the test above, which needs it still raised. Two transfer errors in a row
    // after one request thus show one popup. States other than these three leave the fetch open.
    if (state == State::StateFileTransferError || state == State::StateFileTransferDone ||
        state == State::StateFileTransferCancelling)
        mDownloadAsked = false;
    emit msgStateChanged(state);
}

// An empty error, which is what a failed transfer state passes, falls back to a general message
// with the file's name.
void ChatMessageContentCore::showDownloadError(const QString &error) {
    Utils::showInformationPopup(tr("info_popup_error_titile"),
                                error.isEmpty() ? tr("download_file_default_error").arg(mName) : error, false);
}

const std::shared_ptr<ChatMessageContentModel> &ChatMessageContentCore::getContentModel() const {
    return mChatMessageContentModel;
}

QString ChatMessageContentCore::getName() const {
    return mName;
}

QString ChatMessageContentCore::getFilePath() const {
    return mFilePath;
}

QUrl ChatMessageContentCore::getThumbnail() const {
    return mThumbnail;
}

QString ChatMessageContentCore::getUtf8Text() const {
    return mUtf8Text;
}

QString ChatMessageContentCore::getRichFormatText() const {
    return mRichFormatText;
}

QString ChatMessageContentCore::getSearchedTextPart() const {
    return mSearchedTextPart;
}

quint64 ChatMessageContentCore::getFileOffset() const {
    return mFileOffset;
}

quint64 ChatMessageContentCore::getFileSize() const {
    return mFileSize;
}

int ChatMessageContentCore::getFileDuration() const {
    return mFileDuration;
}

bool ChatMessageContentCore::wasDownloaded() const {
    return mWasDownloaded;
}

bool ChatMessageContentCore::isFile() const {
    return mIsFile;
}

bool ChatMessageContentCore::isFileEncrypted() const {
    return mIsFileEncrypted;
}

bool ChatMessageContentCore::isFileTransfer() const {
    return mIsFileTransfer;
}

bool ChatMessageContentCore::isCalendar() const {
    return mIsCalendar;
}

bool ChatMessageContentCore::isInvitationIgnored() const {
    return mIsInvitationIgnored;
}

bool ChatMessageContentCore::isMultipart() const {
    return mIsMultipart;
}

bool ChatMessageContentCore::isText() const {
    return mIsText;
}

bool ChatMessageContentCore::isVideo() const {
    return mIsVideo;
}

bool ChatMessageContentCore::isVoiceRecording() const {
    return mIsVoiceRecording;
}

// Each read makes a new handle around the same shared meeting, so two reads give different
// pointers. A content that is no invitation gives null.
ConferenceInfoGui *ChatMessageContentCore::getConferenceInfo() const {
    return mConferenceInfo ? new ConferenceInfoGui(mConferenceInfo) : nullptr;
}

// Like the setters below, returns early on an equal value, so bindings are not evaluated again for
// nothing.
void ChatMessageContentCore::setFileOffset(quint64 fileOffset) {
    if (mFileOffset == fileOffset)
        return;
    mFileOffset = fileOffset;
    emit fileOffsetChanged();
}

void ChatMessageContentCore::setThumbnail(const QUrl &thumbnail) {
    if (mThumbnail == thumbnail)
        return;
    mThumbnail = thumbnail;
    emit thumbnailChanged();
}

// Only the step from false to true asks for a thumbnail: a repeated true returns at the first
// test, and a false merely updates the flag.
void ChatMessageContentCore::setWasDownloaded(bool wasDownloaded) {
    if (mWasDownloaded == wasDownloaded)
        return;
    mWasDownloaded = wasDownloaded;
    emit wasDownloadedChanged(wasDownloaded);
    // A file that has just arrived tells its path and picture once they are read again.
    if (wasDownloaded)
        emit lCreateThumbnail(false);
}

void ChatMessageContentCore::setFilePath(const QString &filePath) {
    if (mFilePath == filePath)
        return;
    mFilePath = filePath;
    emit filePathChanged();
}

void ChatMessageContentCore::setRichFormatText(const QString &richFormatText) {
    if (mRichFormatText == richFormatText)
        return;
    mRichFormatText = richFormatText;
    emit richFormatTextChanged();
}

void ChatMessageContentCore::setSearchedTextPart(const QString &searchedTextPart) {
    if (mSearchedTextPart == searchedTextPart)
        return;
    // Stored before updateRichFormatText runs, because that method copies the field into the work
    // it posts.
    mSearchedTextPart = searchedTextPart;
    // Called rather than connected: a first connection gives the core a table of all its signals, which a text row
    // never needs otherwise.
    updateRichFormatText();
    // Tells of the search text alone. The marked text arrives later from the SDK thread and has
    // its own signal, richFormatTextChanged.
    emit searchedTextPartChanged();
}

// onFilePathChanged sets this flag first, then the transfer and encrypted ones, each with its own
// signal, so a handler of this signal may still read the former values of the other two.
void ChatMessageContentCore::setIsFile(bool isFile) {
    if (mIsFile == isFile)
        return;
    mIsFile = isFile;
    emit isFileChanged();
}

void ChatMessageContentCore::setIsFileEncrypted(bool isFileEncrypted) {
    if (mIsFileEncrypted == isFileEncrypted)
        return;
    mIsFileEncrypted = isFileEncrypted;
    emit isFileEncryptedChanged();
}

void ChatMessageContentCore::setIsFileTransfer(bool isFileTransfer) {
    if (mIsFileTransfer == isFileTransfer)
        return;
    mIsFileTransfer = isFileTransfer;
    emit isFileTransferChanged();
}
