#pragma once

#include "AbstractObject.hpp"

#include <QObject>
#include <QString>

#include <memory>

#include <parlovox/chat_message.hh>

namespace parlovox {
class Content;
}

class ChatMessageModel;

// One content of one message in the SDK thread: a file to download into the download folder, to open or to save
// elsewhere, and its path, presence on disk and thumbnail. It keeps its message model, and so the message, alive.
class ChatMessageContentModel : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ChatMessageContentModel)

public:
    ChatMessageContentModel(const std::shared_ptr<parlovox::Content> &content,
                            const std::shared_ptr<ChatMessageModel> &chatMessageModel);
    ~ChatMessageContentModel() override;

    const std::shared_ptr<parlovox::Content> &getContent() const;
    std::shared_ptr<ChatMessageModel> getChatMessageModel() const;

    void createThumbnail();
    // True when a download started or is already running; on false, error (when given) holds the text to show.
    bool downloadFile(const QString &name, QString *error = nullptr);
    void cancelDownloadFile();
    // An incoming file not downloaded yet, or one without a path, is downloaded instead of opened.
    void openFile(const QString &name, bool wasDownloaded, bool showDirectory = false);
    // Replaces the file at path only once the copy is complete.
    bool saveAs(const QString &path);
    void removeDownloadedFile(const QString &path);

signals:
    void thumbnailChanged(QString thumbnail);
    void fileOffsetChanged();
    void wasDownloadedChanged(const std::shared_ptr<parlovox::Content> &content, bool downloaded);
    void fileSavedChanged(bool success);
    void filePathChanged(const std::shared_ptr<parlovox::Content> &content, QString filePath);
    // Each state of the message.
    void messageStateChanged(parlovox::ChatMessage::State state);

private:
    std::shared_ptr<parlovox::Content> mContent;
    std::shared_ptr<ChatMessageModel> mChatMessageModel;
};
