#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QSharedPointer>

class ChatCore;
class CoreModel;

// The files shared in one conversation, medias first then documents, as the engine lists them; loaded in the SDK
// thread and swapped in with one reset. GUI thread.
class ChatMessageFileList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ChatMessageFileList)

public:
    static QSharedPointer<ChatMessageFileList> create();

    explicit ChatMessageFileList(QObject *parent = nullptr);
    ~ChatMessageFileList() override;

    void setSelf(QSharedPointer<ChatMessageFileList> me);

    void setChatCore(QSharedPointer<ChatCore> chatCore);
    QSharedPointer<ChatCore> getChatCore() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void chatChanged();
    void lUpdate();

private:
    void reload();

    QSharedPointer<ChatCore> mChatCore;
    QSharedPointer<SafeConnection<ChatMessageFileList, CoreModel>> mModelConnection;
};
