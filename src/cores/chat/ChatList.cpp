/*
 * Keeps the rows of the default account's conversations in step with the engine by passing work
 * between the GUI thread, which owns the rows, and the SDK thread, which reads rooms and makes
 * cores. A full load runs through reload, load and replaceItems, with the updating flag raised
 * from start to end so that loads do not overlap. A single active room goes from addOnActivity to
 * a check in the GUI thread, back for its core, then into addChatInList. Both threads use the
 * filter text, under a lock. setSelf must run before any of this, since the hops go through the
 * connection it makes.
 */
#include "ChatList.hpp"

#include "App.hpp"
#include "ChatCore.hpp"
#include "ChatGui.hpp"
#include "Thread.hpp"
#include "cores/account/AccountCore.hpp"
#include "cores/account/AccountList.hpp"
#include "models/chat/ChatModel.hpp"
#include "models/core/CoreModel.hpp"
#include "tools/Utils.hpp"

#include <QDebug>
#include <QJSEngine>
#include <QMutexLocker>
#include <QSet>
#include <QTimer>

#include <parlovox/account.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>
#include <parlovox/conference_info.hh>
#include <parlovox/core.hh>

// The deleter is deleteLater, so the destructor, which insists on the main thread, runs in the
// thread the list lives in, whichever thread drops the last reference.
QSharedPointer<ChatList> ChatList::create() {
    QSharedPointer<ChatList> list(new ChatList(), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    // The connection needs a shared pointer to the list, which does not exist yet inside the
    // constructor. This call also starts the first load.
    list->setSelf(list);
    return list;
}

ChatList::ChatList(QObject *parent) : ListProxy(parent) {
    Thread::mustBeInMainThread(getClassName());
    // The shared pointer governs the list's life; without this, QML's collector could claim a list
    // handed to it and delete it a second time.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ChatList::~ChatList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    // Nothing of the engine host reaches a list on its way out.
    if (mModelConnection)
        mModelConnection->disconnectSides();
    mModelConnection = nullptr;
}

void ChatList::setSelf(QSharedPointer<ChatList> me) {
    mModelConnection = SafeConnection<ChatList, CoreModel>::create(me, CoreModel::getInstance());
    auto connection = mModelConnection.get();
    ChatList *list = this;
    connection->makeConnectToModel(&ChatList::lUpdate, [list]() { list->reload(); });
    // The change is reported on the engine's side while reload insists on the main thread, hence
    // the hop before lUpdate.
    connection->makeConnectToCore(&CoreModel::defaultAccountChanged, [connection, list]() {
        connection->invokeToCore([list]() { emit list->lUpdate(); });
    });
    // Ordinary activity passes false for requested: the room may enter the list, but chatAdded is
    // not emitted for it.
    connection->makeConnectToCore(
        &CoreModel::messageReceived,
        [list](const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::ChatRoom> &room,
               const std::shared_ptr<parlovox::ChatMessage> &) { list->addOnActivity(core, room, false); });
    connection->makeConnectToCore(
        &CoreModel::messagesReceived,
        [list](const std::shared_ptr<parlovox::Core> &core, const std::shared_ptr<parlovox::ChatRoom> &room,
               const std::list<std::shared_ptr<parlovox::ChatMessage>> &) { list->addOnActivity(core, room, false); });
    connection->makeConnectToCore(&CoreModel::newMessageReaction,
                                  [list](const std::shared_ptr<parlovox::Core> &core,
                                         const std::shared_ptr<parlovox::ChatRoom> &room,
                                         const std::shared_ptr<parlovox::ChatMessage> &,
                                         const std::shared_ptr<const parlovox::ChatMessageReaction> &) {
                                      list->addOnActivity(core, room, false);
                                  });
    connection->makeConnectToCore(&CoreModel::chatRoomStateChanged,
                                  [list](const std::shared_ptr<parlovox::Core> &core,
                                         const std::shared_ptr<parlovox::ChatRoom> &room,
                                         parlovox::ChatRoom::State state) {
                                      if (state != parlovox::ChatRoom::State::Created)
                                          return;
                                      // Only the room the user asked for is announced, for the view to select it.
                                      auto coreModel = CoreModel::getInstance();
                                      const bool requested = coreModel->mChatRoomInCreation == room;
                                      coreModel->mChatRoomInCreation = nullptr;
                                      list->addOnActivity(core, room, requested);
                                  });
    // The lock covers the assignment alone and is released before lUpdate starts a reload, whose
    // SDK half takes the same lock in filterText.
    connect(this, &ChatList::filterChanged, this, [this](QString filter) {
        {
            QMutexLocker locker(&mFilterLock);
            mFilter = std::move(filter);
        }
        emit lUpdate();
    });
    // Without this first request the list would stay empty until the account or filter changed or
    // a room became active.
    emit lUpdate();
}

// Returns a copy taken under the lock, so the SDK thread never reads the string while the filter
// handler is replacing it.
QString ChatList::filterText() const {
    QMutexLocker locker(&mFilterLock);
    return mFilter;
}

void ChatList::setUpdating(bool updating) {
    if (mIsUpdating == updating)
        return;
    mIsUpdating = updating;
    emit isUpdatingChanged();
}

void ChatList::reload() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mIsUpdating) {
        // However many requests come during a load, one more load follows it: the first of these handlers to run
        // removes the others.
        connect(this, &ListProxy::isUpdatingChanged, this, [this]() {
            // The signal tells of both directions of the flag; only its fall means that the load
            // is over.
            if (mIsUpdating)
                return;
            disconnect(this, &ListProxy::isUpdatingChanged, this, nullptr);
            emit lUpdate();
        });
        return;
    }
    // Raised before the work is posted: a request that arrives from here until replaceItems or
    // emptyForLackOfAccount waits instead of posting a second load.
    setUpdating(true);
    // The cores of the rooms listed now, by room: a room that stays keeps its core, which its room's callbacks keep
    // current, so a reload of a long list (a new search text) makes cores only for the rooms that come in.
    auto listed = std::make_shared<ListedCores>();
    for (const auto &item : std::as_const(mList))
        if (auto chat = item.objectCast<ChatCore>(); chat && chat->getModel())
            listed->emplace(chat->getModel()->getMonitor().get(), chat);
    // The map travels by shared pointer, so nothing is copied on the way, and the GUI half does
    // not touch it again once it is posted.
    mModelConnection->invokeToModel([this, listed]() { load(*listed); });
}

// Builds the new rows in the engine's order, reusing a core whose room is found by address and
// making one otherwise. With A and B listed and the engine answering B and C, B keeps its core, C
// gets a new one and A is left out.
void ChatList::load(const ListedCores &listed) {
    Thread::mustBeInParlovoxThread(getClassName());
    QList<QSharedPointer<ChatCore>> cores;
    const auto core = CoreModel::getInstance()->getCore();
    const auto account = core ? core->getDefaultAccount() : nullptr;
    // Having no account must still end the load in the GUI thread: were the flag left up, every
    // later reload would wait for ever.
    if (!account) {
        mModelConnection->invokeToCore([this]() { emptyForLackOfAccount(); });
        return;
    }
    for (const auto &room : account->filterChatRooms(Utils::toStdString(filterText()))) {
        const auto kept = listed.find(room.get());
        cores.append(kept != listed.end() ? kept->second : ChatCore::create(room));
    }
    mModelConnection->invokeToCore([this, cores]() { replaceItems(cores); });
}

// Swaps the rows and moves the signal links to match. With A and B shown and B and C arriving, A
// loses its four links, B is left as it is and C gains four.
void ChatList::replaceItems(const QList<QSharedPointer<ChatCore>> &cores) {
    Thread::mustBeInMainThread(getClassName());
    QSet<const ChatCore *> kept;
    kept.reserve(cores.size());
    for (const auto &chat : cores)
        kept.insert(chat.get());
    // The cores whose links are already in place. Connecting one of them again would run its
    // handlers twice for each signal.
    QSet<const ChatCore *> connected;
    // The reset brackets the whole exchange, so that views drop their indexes and do not rely on
    // rows from a half-filled list.
    beginResetModel();
    for (const auto &item : std::as_const(mList))
        if (auto chat = qobject_cast<ChatCore *>(item.get())) {
            if (kept.contains(chat))
                connected.insert(chat);
            else
                disconnectItem(chat, true);
        }
    mList.clear();
    for (const auto &chat : cores) {
        if (!connected.contains(chat.get()))
            connectItem(chat);
        mList.append(chat);
    }
    endResetModel();
    // Comes last, once the rows are in place: the fall of the flag releases a reload that was
    // waiting.
    setUpdating(false);
}

void ChatList::emptyForLackOfAccount() {
    beginResetModel();
    mList.clear();
    endResetModel();
    setUpdating(false);
}

void ChatList::addOnActivity(const std::shared_ptr<parlovox::Core> &core,
                             const std::shared_ptr<parlovox::ChatRoom> &room, bool requested) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto account = core ? core->getDefaultAccount() : nullptr;
    // A null room, a missing default account or a room of another account stops here, since the
    // rows show one account only.
    if (!room || !account || room->getAccount() != account) {
        qInfo().noquote() << log().arg(QStringLiteral("Chat room to add does not refer to current account, return"));
        return;
    }
    if (room->getConferenceInfo()) {
        qWarning().noquote() << log().arg(QStringLiteral("Chatroom to add is a conference, return"));
        return;
    }
    // A listed conversation keeps its core, which its own room keeps current: under a flood of messages a core made
    // for each one, only to be dropped, would cost the SDK thread more than the message itself.
    const QString identifier = Utils::toQString(room->getIdentifier());
    // The rows and mMaking belong to the GUI thread, so the check for a known conversation is made
    // there and the SDK thread is asked for a core only when one is needed.
    mModelConnection->invokeToCore([this, room, identifier, requested]() {
        // The messages that follow the first of a new conversation find its core on its way.
        if (lists(identifier, room.get()) || (!requested && mMaking.contains(identifier)))
            return;
        mMaking.insert(identifier);
        mModelConnection->invokeToModel([this, room, identifier, requested]() {
            // Account and filter are tested at this point, not when the activity was reported,
            // because either may have changed during the hops. No core is made for a room that
            // fails.
            auto chatCore = matchesFilter(room) ? ChatCore::create(room) : nullptr;
            mModelConnection->invokeToCore([this, chatCore, identifier, requested]() {
                // Removed even when no core came back, so a room that the filter refused is looked
                // at again on its next activity.
                mMaking.remove(identifier);
                if (chatCore)
                    addChatInList(chatCore, requested);
            });
        });
    });
}

// Leaves the decision to the engine: it runs the same filtered query as load and looks for the
// room's identifier in the answer, so a single addition and a full load follow one rule. Each call
// walks the matching rooms, which is why addOnActivity first drops those already listed.
bool ChatList::matchesFilter(const std::shared_ptr<parlovox::ChatRoom> &room) const {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    const auto core = CoreModel::getInstance()->getCore();
    const auto account = core ? core->getDefaultAccount() : nullptr;
    if (!account || room->getAccount() != account)
        return false;
    const std::string identifier = room->getIdentifier();
    for (const auto &listed : account->filterChatRooms(Utils::toStdString(filterText())))
        if (listed && listed->getIdentifier() == identifier)
            return true;
    qInfo().noquote() << log().arg(QStringLiteral("Chat room to add does not match the current filter, return"));
    return false;
}

// Walks the rows one by one, so it must run in the GUI thread. With a null room the identifier
// alone decides.
bool ChatList::lists(const QString &identifier, const parlovox::ChatRoom *room) const {
    // The same room listed under the identifier it had while its server was making it is the same conversation.
    for (const auto &item : std::as_const(mList))
        if (auto listed = qobject_cast<ChatCore *>(item.get());
            listed && (listed->getIdentifier() == identifier ||
                       (room && listed->getModel() && listed->getModel()->getMonitor().get() == room)))
            return true;
    return false;
}

bool ChatList::addChatInList(QSharedPointer<ChatCore> chatCore, bool emitAdded) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (!chatCore)
        return false;
    const QString identifier = chatCore->getIdentifier();
    // Conversations are told apart by identifier, so two cores without one would pass for the same
    // conversation in lists and findChatIndex.
    if (identifier.isEmpty()) {
        qWarning() << "ChatRoom with invalid identifier cannot be added to the list, return";
        return false;
    }
    const auto room = chatCore->getModel() ? chatCore->getModel()->getMonitor() : nullptr;
    // Checked again although addOnActivity has done so, because a load or another addition may
    // have listed the conversation while this core was being made.
    if (lists(identifier, room.get()))
        return false;
    connectItem(chatCore);
    qInfo().noquote() << log().arg(QStringLiteral("Add ChatRoom %1").arg(chatCore->getTitle()));
    add(chatCore);
    // Sent after the row is added, so that a listener can look the conversation up.
    if (emitAdded)
        emit chatAdded(chatCore);
    return true;
}

// Links one core to its row; disconnectItem has to undo whatever is added here. The handlers
// capture the bare pointer, since a shared one stored in the core's own connections would keep the
// core alive for as long as they last.
void ChatList::connectItem(QSharedPointer<ChatCore> chatCore) {
    if (!chatCore)
        return;
    ChatCore *chat = chatCore.get();
    // Emitted in the SDK thread, so queued here; once is enough to go.
    connect(
        chat, &ChatCore::deleted, this, [this, chat]() { removeItem(chat); },
        static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::SingleShotConnection));
    connect(chat, &ChatCore::unreadMessagesCountChanged, this, [this, chat]() { onUnreadCountChanged(chat); });
    connect(chat, &ChatCore::lastUpdatedTimeChanged, this, [this, chat]() { refreshRow(chat); });
    connect(chat, &ChatCore::lastMessageChanged, this, [this, chat]() { refreshRow(chat); });
}

// replaceItems passes true to cut all four links. removeItem passes false, because the deleted
// link is single-shot and has already gone when it runs.
void ChatList::disconnectItem(ChatCore *item, bool andDeleted) {
    if (andDeleted)
        disconnect(item, &ChatCore::deleted, this, nullptr);
    disconnect(item, &ChatCore::unreadMessagesCountChanged, this, nullptr);
    disconnect(item, &ChatCore::lastUpdatedTimeChanged, this, nullptr);
    disconnect(item, &ChatCore::lastMessageChanged, this, nullptr);
}

void ChatList::refreshRow(QObject *item) {
    // Deferred to the next turn of the event loop; a row that left the list meanwhile gives nothing.
    QTimer::singleShot(0, this, [this, item]() {
        int row = -1;
        // The row is looked up when the timer fires, as insertions or a reset may have moved it
        // since the signal.
        if (get(item, &row) && row >= 0) {
            const QModelIndex at = index(row, 0);
            // An empty role list means that any role may have changed. The proxy also listens to
            // this signal to sort again.
            emit dataChanged(at, at, {});
        }
    });
}

// A changed count concerns the default account's notifications as well as the row. Without an
// application, account list or default account, only the row is refreshed.
void ChatList::onUnreadCountChanged(ChatCore *item) {
    refreshRow(item);
    auto app = App::getInstance();
    if (auto accounts = app ? app->getAccountList() : nullptr)
        if (auto account = accounts->getDefaultAccountCore())
            emit account->lRefreshNotifications();
}

// Links are cut while the row still holds the core, because the list's shared pointer may be the
// last one.
void ChatList::removeItem(ChatCore *item) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    disconnectItem(item, false);
    ListProxy::remove(static_cast<QObject *>(item));
}

// Compares identifiers, not pointers, so a handle around another core of the same conversation
// still finds its row. A null handle or one without a core gives -1.
int ChatList::findChatIndex(ChatGui *chatGui) const {
    ChatCore *wanted = chatGui ? chatGui->getCore() : nullptr;
    if (!wanted)
        return -1;
    const QString identifier = wanted->getIdentifier();
    for (int row = 0; row < mList.size(); ++row)
        if (auto listed = qobject_cast<ChatCore *>(mList.at(row).get());
            listed && listed->getIdentifier() == identifier)
            return row;
    return -1;
}

// A row out of range gives an invalid QDateTime, so a comparison needs no check of its own.
QDateTime ChatList::lastUpdatedTimeAt(int row) const {
    const auto *chat = row >= 0 && row < mList.size() ? qobject_cast<const ChatCore *>(mList.at(row).get()) : nullptr;
    return chat ? chat->getLastUpdatedTime() : QDateTime();
}

QVariant ChatList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= mList.size() ||
        role != Qt::DisplayRole)
        return QVariant();
    auto chat = qSharedPointerObjectCast<ChatCore>(mList.at(index.row()));
    // The handle has no parent: its constructor gives it to the JavaScript engine, which collects
    // it, so a C++ caller that keeps it from QML has to delete it.
    return QVariant::fromValue(new ChatGui(chat));
}
