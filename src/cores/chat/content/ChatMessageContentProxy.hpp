#pragma once

#include "AbstractObject.hpp"
#include "LimitProxy.hpp"
#include "SortFilterProxy.hpp"

#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class ChatMessageContentCore;
class ChatMessageContentGui;
class ChatMessageContentList;
class ChatMessageGui;

// One kind of the contents of a message for its bubble, or the composer's attachments (filter File, no message).
class ChatMessageContentProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("cores/chat/message/ChatMessageGui.hpp")
    QUILBEX7_ABSTRACT_OBJECT(ChatMessageContentProxy)
    Q_PROPERTY(ChatMessageGui *chatMessageGui READ getChatMessageGui WRITE setChatMessageGui NOTIFY chatChanged FINAL)

public:
    enum class FilterContentType { Unknown = 0, File = 1, Text = 2, Voice = 3, Conference = 4, All = 5 };
    Q_ENUM(FilterContentType)

    class SortFilterList : public SortFilterProxy {
    public:
        explicit SortFilterList(ChatMessageContentList *list);

    protected:
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

    private:
        ChatMessageContentList *mList;
    };

    // Whether content is of the kind filterType keeps.
    static bool isOfKind(const ChatMessageContentCore &content, FilterContentType filterType);

    explicit ChatMessageContentProxy(QObject *parent = nullptr);
    ~ChatMessageContentProxy() override;

    void setSourceModel(QAbstractItemModel *sourceModel) override;

    ChatMessageGui *getChatMessageGui();
    void setChatMessageGui(ChatMessageGui *chatMessageGui);

    Q_INVOKABLE ChatMessageContentGui *getChatMessageContentAtIndex(int i);
    Q_INVOKABLE void addFiles(const QStringList &paths);
    Q_INVOKABLE void removeContent(ChatMessageContentGui *contentGui);
    Q_INVOKABLE void clear();

signals:
    void chatChanged();

private:
    QSharedPointer<ChatMessageContentList> mList;
    // Owned by QML, which may collect it once nothing there holds it.
    QPointer<ChatMessageGui> mChatMessageGui;
};
