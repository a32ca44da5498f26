#pragma once

#include "AbstractObject.hpp"
#include "SortFilterProxy.hpp"

#include <QQmlParserStatus>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

class ChatGui;
class ChatList;

// The conversations of a list for one QML view, the most recently updated first. The search text goes down to the
// list, which reloads from the engine with it. Made in QML without a list, it loads one of its own; the conversation
// page gives it the application's. GUI thread.
class ChatProxy : public SortFilterProxy, public AbstractObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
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
    // Asks every conversation shown, the search applied, to mark its messages read; the view makes rows only for
    // what is near the screen, so this is not left to them.
    Q_INVOKABLE void markAllAsRead();

    void classBegin() override {}
    // Only here is it known whether QML gave a list: one of its own made before would load every conversation for
    // nothing.
    void componentComplete() override;

signals:
    void chatAdded(ChatGui *chat);
    void modelChanged();

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    ChatList *chatList() const;

    QSharedPointer<ChatList> mOwnList;
};
