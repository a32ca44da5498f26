#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QSharedPointer>
#include <QStringList>

class ChatMessageCore;
class ChatMessageGui;
class CoreModel;

// The contents of one message, or, without a message, the attachments of the message being composed. GUI thread;
// the size and type checks and the new SDK contents of attachments are made in the SDK thread.
class ChatMessageContentList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ChatMessageContentList)

public:
    // Attachments of one message, counting those already there.
    static constexpr int MaxFileCount = 12;
    // Bytes of one attached file; exactly this much is accepted.
    static constexpr qint64 MaxFileSize = 524288000;

    static QSharedPointer<ChatMessageContentList> create();

    explicit ChatMessageContentList(QObject *parent = nullptr);
    ~ChatMessageContentList() override;

    void setSelf(QSharedPointer<ChatMessageContentList> me);

    void setChatMessageCore(QSharedPointer<ChatMessageCore> chatMessageCore);
    void setChatMessageGui(ChatMessageGui *chatMessageGui);
    // A new handle over the message held, owned by QML; null without a message.
    ChatMessageGui *getChatMessageGui() const;
    ChatMessageCore *getChatMessageCore() const { return mChatMessageCore.get(); }

    void addFiles(const QStringList &paths);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void lAddFiles(QStringList paths);
    void isFileChanged();
    void lUpdate();
    void chatMessageChanged();

private:
    void reload();

    QSharedPointer<ChatMessageCore> mChatMessageCore;
    QSharedPointer<SafeConnection<ChatMessageContentList, CoreModel>> mModelConnection;
};
