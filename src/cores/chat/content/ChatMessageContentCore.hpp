#pragma once

#include "AbstractObject.hpp"
#include "SafeConnection.hpp"
#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

class ChatMessageContentModel;
class ChatMessageModel;
class ConferenceInfoCore;
class ConferenceInfoGui;

namespace parlovox {
class Content;
} // namespace parlovox

// One content of a message (text, file, file transfer, voice recording, meeting invitation, multipart) as the
// interface shows it. Made in the SDK thread by create, then lives in the GUI thread; its model downloads, cancels,
// opens and describes the file. A composer attachment or a shared file has no message model.
class ChatMessageContentCore : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    Q_MOC_INCLUDE("cores/meeting/ConferenceInfoGui.hpp")
    QUILBEX7_ABSTRACT_OBJECT(ChatMessageContentCore)

    Q_PROPERTY(QString name READ getName CONSTANT FINAL)
    Q_PROPERTY(quint64 fileOffset READ getFileOffset WRITE setFileOffset NOTIFY fileOffsetChanged FINAL)
    Q_PROPERTY(QUrl thumbnail READ getThumbnail WRITE setThumbnail NOTIFY thumbnailChanged FINAL)
    Q_PROPERTY(bool wasDownloaded READ wasDownloaded WRITE setWasDownloaded NOTIFY wasDownloadedChanged FINAL)
    Q_PROPERTY(QString filePath READ getFilePath WRITE setFilePath NOTIFY filePathChanged FINAL)
    Q_PROPERTY(QString utf8Text READ getUtf8Text CONSTANT FINAL)
    Q_PROPERTY(QString richFormatText READ getRichFormatText WRITE setRichFormatText NOTIFY richFormatTextChanged FINAL)
    Q_PROPERTY(QString searchTextPart READ getSearchedTextPart WRITE setSearchedTextPart NOTIFY searchedTextPartChanged FINAL)
    Q_PROPERTY(bool isFile READ isFile WRITE setIsFile NOTIFY isFileChanged FINAL)
    Q_PROPERTY(bool isFileEncrypted READ isFileEncrypted WRITE setIsFileEncrypted NOTIFY isFileEncryptedChanged FINAL)
    Q_PROPERTY(bool isFileTransfer READ isFileTransfer WRITE setIsFileTransfer NOTIFY isFileTransferChanged FINAL)
    Q_PROPERTY(bool isCalendar READ isCalendar CONSTANT FINAL)
    Q_PROPERTY(bool invitationIgnored READ isInvitationIgnored CONSTANT FINAL)
    Q_PROPERTY(ConferenceInfoGui *conferenceInfo READ getConferenceInfo CONSTANT FINAL)
    Q_PROPERTY(bool isMultipart READ isMultipart CONSTANT FINAL)
    Q_PROPERTY(bool isText READ isText CONSTANT FINAL)
    Q_PROPERTY(bool isVideo READ isVideo NOTIFY isVideoChanged FINAL)
    Q_PROPERTY(bool isVoiceRecording READ isVoiceRecording CONSTANT FINAL)
    Q_PROPERTY(int fileDuration READ getFileDuration CONSTANT FINAL)
    Q_PROPERTY(quint64 fileSize READ getFileSize CONSTANT FINAL)

public:
    // SDK thread.
    static QSharedPointer<ChatMessageContentCore> create(const std::shared_ptr<parlovox::Content> &content,
                                                         const std::shared_ptr<ChatMessageModel> &chatMessageModel);
    ChatMessageContentCore(const std::shared_ptr<parlovox::Content> &content,
                           const std::shared_ptr<ChatMessageModel> &chatMessageModel);
    ~ChatMessageContentCore() override;
    void setSelf(QSharedPointer<ChatMessageContentCore> me);

    const std::shared_ptr<ChatMessageContentModel> &getContentModel() const;

    QString getName() const;
    QString getFilePath() const;
    QUrl getThumbnail() const;
    QString getUtf8Text() const;
    QString getRichFormatText() const;
    QString getSearchedTextPart() const;
    quint64 getFileOffset() const;
    quint64 getFileSize() const;
    int getFileDuration() const;
    bool wasDownloaded() const;
    bool isFile() const;
    bool isFileEncrypted() const;
    bool isFileTransfer() const;
    bool isCalendar() const;
    // A received invitation the engine did not take: one it cannot read, or one not from the meeting's organiser
    // (the stored one for a meeting it holds). Its card says so rather than what the sender claims.
    bool isInvitationIgnored() const;
    bool isMultipart() const;
    bool isText() const;
    bool isVideo() const;
    bool isVoiceRecording() const;
    // A new handle at every read, owned by QML; null without a meeting.
    ConferenceInfoGui *getConferenceInfo() const;

    void setFileOffset(quint64 fileOffset);
    void setThumbnail(const QUrl &thumbnail);
    void setWasDownloaded(bool wasDownloaded);
    void setFilePath(const QString &filePath);
    void setRichFormatText(const QString &richFormatText);
    Q_INVOKABLE void setSearchedTextPart(const QString &searchedTextPart);
    void setIsFile(bool isFile);
    void setIsFileEncrypted(bool isFileEncrypted);
    void setIsFileTransfer(bool isFileTransfer);

signals:
    void msgStateChanged(ParlovoxEnums::ChatMessageState state);
    void thumbnailChanged();
    void fileOffsetChanged();
    void filePathChanged();
    void isFileChanged();
    void isFileTransferChanged();
    void isFileEncryptedChanged();
    void wasDownloadedChanged(bool downloaded);
    void isVideoChanged();
    void searchedTextPartChanged();
    void richFormatTextChanged();

    void lCreateThumbnail(bool force = false);
    void lRemoveDownloadedFile();
    void lDownloadFile();
    void lCancelDownloadFile();
    void lOpenFile(bool showDirectory = false);
    bool lSaveAs(const QString &path);

private:
    bool holdsFile() const;
    // Made on first need; null without a model.
    SafeConnection<ChatMessageContentCore, ChatMessageContentModel> *modelConnection();
    void connectFile();
    void updateRichFormatText();
    void onFilePathChanged(bool sdkIsFile, bool sdkIsFileTransfer, bool sdkIsFileEncrypted, const QString &path);
    void onMessageStateChanged(ParlovoxEnums::ChatMessageState state);
    void showDownloadError(const QString &error);

    bool mIsFile = false;
    bool mIsVideo = false;
    bool mIsFileEncrypted = false;
    bool mIsFileTransfer = false;
    bool mIsCalendar = false;
    bool mIsInvitationIgnored = false;
    bool mIsMultipart = false;
    bool mIsText = false;
    bool mIsVoiceRecording = false;
    int mFileDuration = 0;
    QUrl mThumbnail;
    QString mUtf8Text;
    QString mRichFormatText;
    QString mSearchedTextPart;
    QString mFilePath;
    QString mName;
    quint64 mFileSize = 0;
    quint64 mFileOffset = 0;
    bool mWasDownloaded = false;
    // Between the user's download request and its end.
    bool mDownloadAsked = false;
    QSharedPointer<ConferenceInfoCore> mConferenceInfo;
    std::shared_ptr<ChatMessageContentModel> mChatMessageContentModel;
    QWeakPointer<ChatMessageContentCore> mSelf;
    QSharedPointer<SafeConnection<ChatMessageContentCore, ChatMessageContentModel>> mChatMessageContentModelConnection;
};
