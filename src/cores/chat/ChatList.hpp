#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QMutex>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <unordered_map>

class ChatCore;
class ChatGui;
class CoreModel;

namespace parlovox {
class ChatMessage;
class ChatRoom;
class Core;
} // namespace parlovox

// The conversations of the default account, one core each, in the order the engine's account filter gives them.
// It reloads on a change of default account or of the filter text, takes in a conversation that becomes active or
// is created, and lets one go when its room is deleted. Sorting is the proxy's. GUI thread, apart from the SDK
// halves it posts.
class ChatList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(ChatList)

public:
    static QSharedPointer<ChatList> create();

    explicit ChatList(QObject *parent = nullptr);
    ~ChatList() override;

    void setSelf(QSharedPointer<ChatList> me);

    // False for a null core, an empty identifier or one already listed.
    bool addChatInList(QSharedPointer<ChatCore> chatCore, bool emitAdded);
    // The row of the conversation with the handle's identifier, or -1.
    int findChatIndex(ChatGui *chatGui) const;
    // The time of the row's last activity, read for each comparison of a sort: no handle is made.
    QDateTime lastUpdatedTimeAt(int row) const;
    // A new handle on every read.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    void connectItem(QSharedPointer<ChatCore> chatCore);

signals:
    void lUpdate();
    void filterChanged(QString filter);
    void chatAdded(QSharedPointer<ChatCore> chatCore);

private:
    // The listed cores by the engine room they show.
    using ListedCores = std::unordered_map<const parlovox::ChatRoom *, QSharedPointer<ChatCore>>;

    void reload();
    // SDK thread.
    void load(const ListedCores &listed);
    void addOnActivity(const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::ChatRoom> &room,
                       bool requested);
    // SDK thread: whether the room is the default account's and matches the filter.
    bool matchesFilter(const std::shared_ptr<parlovox::ChatRoom> &room) const;
    // Whether a row shows the conversation, by its identifier or its room.
    bool lists(const QString &identifier, const parlovox::ChatRoom *room) const;
    void replaceItems(const QList<QSharedPointer<ChatCore>> &cores);
    void emptyForLackOfAccount();
    void refreshRow(QObject *item);
    void onUnreadCountChanged(ChatCore *item);
    void removeItem(ChatCore *item);
    void disconnectItem(ChatCore *item, bool andDeleted);
    void setUpdating(bool updating);
    QString filterText() const;

    // Written in the GUI thread, read by the SDK-thread load and add.
    mutable QMutex mFilterLock;
    QString mFilter;
    QSharedPointer<SafeConnection<ChatList, CoreModel>> mModelConnection;
    // GUI thread: the identifiers of the rooms whose cores are being made for the list.
    QSet<QString> mMaking;
};
