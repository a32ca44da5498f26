#pragma once

#include "AbstractObject.hpp"
#include "SortFilterProxy.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

class ChatGui;
class ChatList;

// The conversations of a list for one QML view, the most recently updated first. The search text goes down to the
// list, which reloads from the engine with it. It starts on a list of its own; the conversation page gives it the
// application's. GUI thread.
class ChatProxy : public SortFilterProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(ChatProxy)
    Q_PROPERTY(QAbstractItemModel *model READ getModel WRITE setSourceModel NOTIFY modelChanged FINAL)

public:
    explicit ChatProxy(QObject *parent = nullptr);
    ~ChatProxy() override;

    void setSourceModel(QAbstractItemModel *model) override;
    QAbstractItemModel *getModel() const { return sourceModel(); }

    // The proxy row of the conversation with the handle's identifier, or -1.
    Q_INVOKABLE int findChatIndex(ChatGui *chatGui) const;
    // Puts a conversation the list did not load into it, announcing it; false when it was there already.
    Q_INVOKABLE bool addChatInList(ChatGui *chatGui);

signals:
    void chatAdded(ChatGui *chat);
    void modelChanged();

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ChatList *chatList() const;

    QSharedPointer<ChatList> mOwnList;
};
