#pragma once

#include "AbstractObject.hpp"
#include "LimitProxy.hpp"
#include "SortFilterProxy.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

class ChatGui;
class ChatMessageFileList;

// The shared files of a conversation for its information panel: all of them, its medias or its documents.
class ChatMessageFileProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("cores/chat/ChatGui.hpp")
    QUILBEX7_ABSTRACT_OBJECT(ChatMessageFileProxy)
    Q_PROPERTY(ChatGui *chat READ getChatGui WRITE setChatGui NOTIFY chatGuiChanged FINAL)

public:
    enum class FilterContentType { All = 0, Medias = 1, Documents = 2 };
    Q_ENUM(FilterContentType)

    class SortFilterList : public SortFilterProxy {
    public:
        explicit SortFilterList(ChatMessageFileList *list);

    protected:
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

    private:
        ChatMessageFileList *mList;
    };

    explicit ChatMessageFileProxy(QObject *parent = nullptr);
    ~ChatMessageFileProxy() override;

    // A new handle at every read, owned by QML; null without a conversation.
    ChatGui *getChatGui() const;
    void setChatGui(ChatGui *chat);

signals:
    void chatGuiChanged();

private:
    QSharedPointer<ChatMessageFileList> mList;
};
