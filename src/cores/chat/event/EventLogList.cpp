/*
 * Shows a conversation's history as rows, the newest at row 0, and loads it page by page from the
 * engine. Each load runs in the SDK thread, where buildBatch makes the items, and ends in the GUI
 * thread, where the rows change. Positions count engine events from the newest: mEventsRead says
 * where the next page begins, and mRowsReach how far the rows go. Live events are put in front,
 * older pages at the end, and a search loads the gap down to its hit. While a reload is under way,
 * further reloads and requests for more rows are held.
 */
#include "EventLogList.hpp"

#include "App.hpp"
#include "Thread.hpp"
#include "cores/chat/ChatCore.hpp"
#include "cores/chat/ChatGui.hpp"
#include "cores/chat/event/EventLogCore.hpp"
#include "cores/chat/event/EventLogGui.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"
#include "models/chat/ChatModel.hpp"
#include "models/chat/EventLogModel.hpp"
#include "models/core/CoreModel.hpp"

#include <QJSEngine>
#include <QSet>
#include <QTimer>

#include <parlovox/chat_event_log.hh>
#include <parlovox/chat_message.hh>
#include <parlovox/chat_room.hh>

namespace {

// Message events and notices: what a jump to a searched message loads around it.
constexpr unsigned SearchLoadFilters = 2 | 16;

// The engine's event behind a row, as an identity only: a model holds its event from construction on, and the
// engine hands out one object per event, so the address may be compared in the GUI thread, never used there.
const parlovox::EventLog *eventOf(const QSharedPointer<EventLogCore> &core) {
    const auto model = core ? core->getModel() : nullptr;
    return model ? model->getEventLog().get() : nullptr;
}

} // namespace

QSharedPointer<EventLogList> EventLogList::create() {
    QSharedPointer<EventLogList> list(new EventLogList(nullptr), &QObject::deleteLater);
    list->moveToThread(App::getInstance()->thread());
    // setSelf ends by emitting lUpdate, so a new list goes through a first reload even before it
    // has a conversation.
    list->setSelf(list);
    return list;
}

EventLogList::EventLogList(QObject *parent) : ListProxy(parent) {
    Thread::mustBeInMainThread(getClassName());
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

EventLogList::~EventLogList() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    mLastSearchResult = nullptr;
    mModelConnection = nullptr;
    mChatCore = nullptr;
}

void EventLogList::setSelf(QSharedPointer<EventLogList> me) {
    mModelConnection = SafeConnection<EventLogList, CoreModel>::create(me, CoreModel::getInstance());
    // A reload is asked for by emitting lUpdate: a changed filter, a changed conversation and a
    // held reload all do so.
    mModelConnection->makeConnectToModel(&EventLogList::lUpdate, [this]() { reload(); });
    connect(
        this, &EventLogList::filterChanged, this, [this]() { emit lUpdate(); }, Qt::DirectConnection);
    emit lUpdate();
}

ChatGui *EventLogList::getChatGui() const {
    return mChatCore ? new ChatGui(mChatCore) : nullptr;
}

void EventLogList::setChatGui(ChatGui *chat) {
    setChatCore(chat ? chat->getSharedCore() : nullptr);
}

void EventLogList::setChatCore(QSharedPointer<ChatCore> chatCore) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (chatCore == mChatCore)
        return;
    // Without this the former conversation could still clear the rows of the new one or insert its
    // own events among them.
    if (mChatCore)
        disconnect(mChatCore.get(), nullptr, this, nullptr);
    mChatCore = chatCore;
    if (mChatCore) {
        connect(mChatCore.get(), &ChatCore::eventListCleared, this, [this]() {
            // Page loads use these two counters in the SDK thread, so their reset is sent there.
            // mRowsReach is used in the GUI thread and is reset directly.
            if (mModelConnection)
                mModelConnection->invokeToModel([this]() {
                    mEventsRead = 0;
                    mHistorySizeAtRead = 0;
                });
            mRowsReach = 0;
            resetData();
        });
        connect(mChatCore.get(), &ChatCore::eventsInserted, this,
                [this](const QList<QSharedPointer<EventLogCore>> &events) { insertEvents(events); });
    }
    emit lUpdate();
    emit chatGuiChanged();
}

void EventLogList::setDisplayItemsStep(int step) {
    if (mDisplayItemsStep == step)
        return;
    // A new step reloads nothing; the next page read uses it.
    mDisplayItemsStep = step;
    emit displayItemsStepChanged();
}

// A request made while a reload replaces the rows runs once it has; the first held request to run drops the others.
void EventLogList::holdUntilUpdated(std::function<void()> request) {
    connect(this, &ListProxy::isUpdatingChanged, this, [this, request]() {
        if (mIsUpdating)
            return;
        // Disconnecting comes before the request because the request may start another reload,
        // which emits isUpdatingChanged again; a connection left in place would then run the same
        // request a second time.
        disconnect(this, &ListProxy::isUpdatingChanged, this, nullptr);
        request();
    });
}

void EventLogList::reload() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // A second reload must not start while the first still has rows to deliver, so it is asked for
    // again once the first has ended.
    if (mIsUpdating) {
        holdUntilUpdated([this]() { emit lUpdate(); });
        return;
    }
    // The flag stays set until the first page is in the rows, and displayMore waits on it.
    mIsUpdating = true;
    emit isUpdatingChanged();
    // The rows are about to be replaced; a message deleted after this must no longer touch the
    // rows or their reach.
    for (const auto &item : getSharedList<EventLogCore>())
        disconnectItem(item);
    const auto model = mChatCore ? mChatCore->getModel() : nullptr;
    // Without a model no page will come back to end the update, so this branch empties the rows,
    // clears the flag and emits the closing signals itself.
    if (!model) {
        mEventsRead = 0;
        mRowsReach = 0;
        beginResetModel();
        mList.clear();
        endResetModel();
        mIsUpdating = false;
        emit isUpdatingChanged();
        emit modelUpdated();
        return;
    }
    // The view sets the conversation and the page size one after the other: the page is read once both are set.
    QTimer::singleShot(0, this, [this, model]() { loadFirstPage(model); });
}

// The model is the one reload saw. If the conversation changes meanwhile, the lUpdate that
// setChatCore emits is held and brings a second reload for the new one.
void EventLogList::loadFirstPage(const std::shared_ptr<ChatModel> &model) {
    auto connection = mModelConnection.get();
    connection->invokeToModel([this, connection, model]() {
        Thread::mustBeInParlovoxThread(log().arg(QStringLiteral("first page")));
        const int pageSize = mDisplayItemsStep;
        // The end of the range is exclusive: a step of 20 reads positions 0 to 19, and the next
        // page begins at 20.
        const auto events = model->getHistoryRange(0, pageSize);
        const int read = static_cast<int>(events.size());
        // This counts the events read, not the rows kept. If 3 of 20 events are left out, there
        // are 17 rows, but the next page still has to begin at 20.
        mEventsRead = read;
        mHistorySizeAtRead = model->getHistorySizeEvents();
        auto batch = std::make_shared<Batch>(buildBatch(events, model));
        connection->invokeToCore([this, read, batch]() {
            mRowsReach = read;
            beginResetModel();
            mList.clear();
            for (const auto &item : *batch) {
                connectItem(item);
                mList.append(item);
            }
            endResetModel();
            // The flag is cleared only after the reset has ended, because clearing it runs a held
            // request, which must find the new rows in place.
            if (mIsUpdating) {
                mIsUpdating = false;
                emit isUpdatingChanged();
            }
            emit modelUpdated();
        });
    });
}

EventLogList::Batch EventLogList::buildBatch(const std::list<std::shared_ptr<parlovox::EventLog>> &events,
                                             const std::shared_ptr<ChatModel> &model) {
    Batch batch;
    batch.reserve(static_cast<qsizetype>(events.size()));
    const auto room = model->getMonitor();
    for (const auto &event : events) {
        auto core = EventLogCore::create(event, room);
        // A message is kept whatever isHandled says, since its item never sets that flag.
        // Prepending turns the engine's oldest-first range into row order: events A, B, C become
        // C, B, A.
        if (event->getChatMessage() || core->isHandled())
            batch.prepend(core);
    }
    return batch;
}

void EventLogList::displayMore() {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    if (mIsUpdating) {
        // The conversation is looked up when the held request runs, not when it is made, as it may
        // have changed by then.
        holdUntilUpdated([this]() {
            if (const auto model = mChatCore ? mChatCore->getModel() : nullptr)
                loadNextPage(model);
        });
        return;
    }
    if (const auto model = mChatCore ? mChatCore->getModel() : nullptr)
        loadNextPage(model);
}

void EventLogList::loadNextPage(const std::shared_ptr<ChatModel> &model) {
    if (!mModelConnection)
        return;
    auto connection = mModelConnection.get();
    connection->invokeToModel([this, connection, model]() {
        Thread::mustBeInParlovoxThread(log().arg(QStringLiteral("next page")));
        const int size = model->getHistorySizeEvents();
        // Events that came since the last read are newer than all those read, which moved as many positions older;
        // one that went may have been older than what was read, and then the page repeats an event, never skips one.
        mEventsRead = std::max(0, mEventsRead + size - mHistorySizeAtRead);
        mHistorySizeAtRead = size;
        // With 20 events read when the history held 100 and 103 events now, begin is 23, and a
        // step of 20 ends the page at 43.
        const int begin = mEventsRead;
        const int end = std::min(size, begin + mDisplayItemsStep);
        // Everything has been read: begin has reached the size of the history.
        if (end <= begin)
            return;
        const auto events = model->getHistoryRange(begin, end);
        // The reach includes events that buildBatch leaves out, because it is a position in the
        // engine's history and not a number of rows.
        const int reach = begin + static_cast<int>(events.size());
        mEventsRead += static_cast<int>(events.size());
        auto batch = std::make_shared<Batch>(buildBatch(events, model));
        connection->invokeToCore([this, batch, reach]() { appendBatch(*batch, reach); });
    });
}

// Rows are unique: an event the list already shows, delivered live or loaded by a jump, is not added again.
void EventLogList::appendBatch(const Batch &batch, int reach) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    // A page and a jump can be under way together and finish in either order, so a shorter reach
    // must not replace a longer one.
    mRowsReach = std::max(mRowsReach, reach);
    QSet<const parlovox::EventLog *> shown;
    shown.reserve(mList.size());
    for (const auto &row : getSharedList<EventLogCore>())
        shown.insert(eventOf(row));
    QList<QSharedPointer<QObject>> added;
    added.reserve(batch.size());
    for (const auto &item : batch) {
        const auto event = eventOf(item);
        if (shown.contains(event))
            continue;
        // Recording the event at once also stops a repeat within the same batch.
        shown.insert(event);
        connectItem(item);
        added.append(item);
    }
    // The last row is noted before the rows are added. It had no older neighbour and now has one,
    // so it may no longer start a run. For an empty list this is -1, which olderNeighbourChanged
    // ignores.
    const int formerOldest = static_cast<int>(mList.size()) - 1;
    add(added);
    if (!added.isEmpty())
        olderNeighbourChanged(formerOldest);
}

void EventLogList::insertEvents(const Batch &events) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    const auto rows = mList;
    for (const auto &item : events) {
        // An item that was already a row when the call began is skipped, so its signals are not
        // connected twice and the reach does not grow for it.
        if (!item || std::any_of(rows.cbegin(), rows.cend(), [&item](const auto &row) { return row == item; }))
            continue;
        // A new event is the newest: every row moves one position older.
        ++mRowsReach;
        connectItem(item);
        // No StartsRunRole change has to be told for the rows below: it depends on the next older
        // row, and a row put in front is newer than all of them.
        prepend(item);
        int row = -1;
        get(item.get(), &row);
        // Only a message that is not remote is announced as inserted by the user; a received one
        // or a conversation event gets its row silently.
        const auto message = item->getChatMessageCore();
        if (message && !message->isRemoteMessage())
            emit eventInsertedByUser(row);
    }
}

void EventLogList::connectItem(const QSharedPointer<EventLogCore> &item) {
    const auto message = item ? item->getChatMessageCore() : nullptr;
    if (!message)
        return;
    // A message once read stays read.
    if (!message->isRead())
        connect(message.get(), &ChatMessageCore::isReadChanged, this, [this]() {
            if (mChatCore)
                emit mChatCore->lUpdateUnreadCount();
        });
    // The item holds its message, and this connection belongs to the message. A strong reference
    // here would close a circle and keep both alive.
    connect(message.get(), &ChatMessageCore::deleted, this, [this, item = item.toWeakRef()]() {
        if (mChatCore)
            emit mChatCore->lUpdateLastMessage();
        // The engine forgot the event, so the older ones each move one position nearer the newest.
        const auto core = item.toStrongRef();
        if (!core)
            return;
        // The row is looked up before the removal, while it can still be found. If row 5 goes, row
        // 4 has a new older neighbour and its run is judged again.
        int row = -1;
        get(core.get(), &row);
        if (remove(qSharedPointerCast<QObject>(core))) {
            --mRowsReach;
            olderNeighbourChanged(row - 1);
        }
    });
}

void EventLogList::disconnectItem(const QSharedPointer<EventLogCore> &item) {
    if (const auto message = item ? item->getChatMessageCore() : nullptr)
        disconnect(message.get(), nullptr, this, nullptr);
}

int EventLogList::findFirstUnreadIndex() const {
    // The walk begins at the highest row, the oldest, so the result is the oldest unread message
    // among the loaded rows, or -1 if there is none.
    for (auto row = mList.size() - 1; row >= 0; --row) {
        const auto core = qSharedPointerObjectCast<EventLogCore>(mList.at(row));
        const auto message = core ? core->getChatMessageCore() : nullptr;
        if (message && !message->isRead())
            return static_cast<int>(row);
    }
    return -1;
}

QSharedPointer<EventLogCore> EventLogList::getEventCoreAt(int row) const {
    // Callers rely on null for a row out of range: startsRun asks for the row after the last, and
    // a search may start from no row.
    if (row < 0 || row >= mList.size())
        return nullptr;
    return qSharedPointerObjectCast<EventLogCore>(mList.at(row));
}

// Compares addresses only, so the event may be passed from the GUI thread without being used
// there.
int EventLogList::rowOfEvent(const parlovox::EventLog *event) const {
    for (qsizetype row = 0; row < mList.size(); ++row)
        if (eventOf(qSharedPointerObjectCast<EventLogCore>(mList.at(row))) == event)
            return static_cast<int>(row);
    return -1;
}

void EventLogList::findChatMessageWithFilter(QString filter, int startIndex, bool forward, bool isFirstResearch) {
    Thread::mustBeInMainThread(log().arg(Q_FUNC_INFO));
    const auto model = mChatCore ? mChatCore->getModel() : nullptr;
    if (!model || !mModelConnection)
        return;
    // A new search forgets the former hit, so that the same message can be reported again.
    if (isFirstResearch)
        mLastSearchResult = nullptr;
    const auto start = getEventCoreAt(startIndex);
    const auto startModel = start ? start->getModel() : nullptr;
    const auto startMessage = start ? start->getChatMessageCore() : nullptr;
    qInfo().noquote() << log().arg(QStringLiteral("searching event starting from index %1 | event : %2 | filter : %3 "
                                                  "forward = %4")
                                       .arg(startIndex)
                                       .arg(startMessage ? startMessage->getText() : QStringLiteral("null"), filter,
                                            forward ? QStringLiteral("true") : QStringLiteral("false")));
    auto connection = mModelConnection.get();
    connection->invokeToModel([this, connection, model, startModel, filter, forward, isFirstResearch]() {
        Thread::mustBeInParlovoxThread(log().arg(QStringLiteral("search")));
        const auto direction = [](bool ahead) {
            return ahead ? parlovox::SearchDirection::Forward : parlovox::SearchDirection::Backward;
        };
        const std::shared_ptr<const parlovox::EventLog> start = startModel ? startModel->getEventLog() : nullptr;
        // A first search widens in steps: from the start in the wanted direction, then from the
        // start the other way, then with no start at all. A later search takes the first step
        // only, so it ends when nothing more lies in its direction.
        auto found = model->searchChatMessageByText(filter, start, direction(forward));
        if (!found && isFirstResearch) {
            qInfo().noquote() << log().arg(QStringLiteral("not found, search backward"));
            found = model->searchChatMessageByText(filter, start, direction(!forward));
        }
        if (!found && isFirstResearch) {
            qInfo().noquote() << log().arg(QStringLiteral("not found, search in entire history"));
            found = model->searchChatMessageByText(filter, nullptr, direction(forward));
        }
        if (!found) {
            qInfo().noquote() << log().arg(QStringLiteral("event not found at all in history"));
            // -1 tells the view that there is no row to go to.
            connection->invokeToCore([this]() { emit messageWithFilterFound(-1); });
            return;
        }
        qInfo().noquote() << log().arg(QStringLiteral("event with filter found %1")
                                           .arg(QString::asprintf("%p", static_cast<const void *>(found.get()))));
        // The rows belong to the GUI thread: they are looked up there, and only a miss comes back here to load.
        connection->invokeToCore([this, connection, model, found]() {
            // A hit that is already loaded needs no trip to the engine.
            if (rowOfEvent(found.get()) >= 0) {
                reportFound(found);
                return;
            }
            // The oldest row marks where the gap to the hit begins, and the reach is taken with it
            // so that both describe the same rows. With no rows the limit is null.
            const auto oldest = getEventCoreAt(static_cast<int>(mList.size()) - 1);
            const auto oldestModel = oldest ? oldest->getModel() : nullptr;
            std::shared_ptr<const parlovox::EventLog> last = oldestModel ? oldestModel->getEventLog() : nullptr;
            const int reach = mRowsReach;
            // Each search waits for its own load: two searches under way report their own hits.
            auto wait = std::make_shared<QMetaObject::Connection>();
            *wait = connect(this, &EventLogList::messagesLoadedUpTo, this,
                            [this, wait, found](const std::shared_ptr<parlovox::EventLog> &event) {
                                if (event != found)
                                    return;
                                disconnect(*wait);
                                reportFound(event);
                            });
            connection->invokeToModel(
                [this, model, found, last, reach]() { loadMessagesUpTo(model, found, last, reach); });
        });
    });
}

void EventLogList::reportFound(const std::shared_ptr<const parlovox::EventLog> &event) {
    // The row is looked up again, since loading adds rows and one may have gone in the meantime.
    const int row = rowOfEvent(event.get());
    if (row < 0) {
        emit messageWithFilterFound(-1);
        return;
    }
    const auto core = getEventCoreAt(row);
    // Reaching the same message twice in a row means the search found nothing further. With a
    // single match at row 12, the first search reports 12 and the next one -1.
    const bool again = mLastSearchResult && mLastSearchResult == core;
    mLastSearchResult = core;
    emit messageWithFilterFound(again ? -1 : row);
}

void EventLogList::loadMessagesUpTo(const std::shared_ptr<ChatModel> &model,
                                    const std::shared_ptr<parlovox::EventLog> &event,
                                    const std::shared_ptr<const parlovox::EventLog> &last, int lastReach) {
    Thread::mustBeInParlovoxThread(log().arg(Q_FUNC_INFO));
    if (!model || !mModelConnection)
        return;
    // Two ranges are joined: the context older than the hit, then the events from the hit towards
    // the oldest row. The older part has to come first because buildBatch reverses the whole.
    auto events = model->getHistoryRangeNear(mContextBeforeSearchedEvent, 0, event, SearchLoadFilters);
    events.splice(events.end(), model->getHistoryRangeBetween(event, last, SearchLoadFilters));
    // The rows now reach from the newest event down to the first of the context before the searched one. A next page
    // read since the rows ended at last may already have read further.
    const int reach = lastReach + static_cast<int>(events.size());
    // If the rows reached 40 and 15 events are loaded, the reach is 55 and the next page begins
    // there. If 60 events had already been read, the counter stays, so paging does not go back.
    if (reach > mEventsRead) {
        mEventsRead = reach;
        mHistorySizeAtRead = model->getHistorySizeEvents();
    }
    auto batch = std::make_shared<Batch>(buildBatch(events, model));
    mModelConnection->invokeToCore([this, batch, event, reach]() {
        // The rows have to be in place before the signal, because the waiting search looks its hit
        // up in them at once.
        appendBatch(*batch, reach);
        emit messagesLoadedUpTo(event);
    });
}

QVariant EventLogList::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= mList.size())
        return QVariant();
    const auto core = qSharedPointerObjectCast<EventLogCore>(mList.at(index.row()));
    if (!core)
        return QVariant();
    // Each read makes a new handle that QML owns, so a view that reads this role again gets
    // another object for the same item.
    if (role == Qt::DisplayRole)
        return QVariant::fromValue(static_cast<QObject *>(new EventLogGui(core)));
    // For a row without a message this gives a null object pointer in a valid variant.
    if (role == ChatMessageRole)
        return QVariant::fromValue(static_cast<QObject *>(core->getChatMessageGui()));
    if (role == StartsRunRole)
        return startsRun(index.row());
    if (role == Qt::DecorationRole) {
        // The order decides the name: a message or a call is recognised by its core, and only then
        // does the ephemeral flag set one conversation event apart from another.
        if (core->getChatMessageCore())
            return QStringLiteral("chatMessage");
        if (core->getCallHistoryCore())
            return QStringLiteral("callLog");
        if (core->isEphemeralEvent())
            return QStringLiteral("ephemeralEvent");
        return QStringLiteral("event");
    }
    return QVariant();
}

QHash<int, QByteArray> EventLogList::roleNames() const {
    return {{Qt::DisplayRole, "modelData"},
            {Qt::DecorationRole, "eventType"},
            {ChatMessageRole, "chatMessage"},
            {StartsRunRole, "isFirstMessage"}};
}

// A message starts a run unless the row older than it is a message of the same, known sender.
bool EventLogList::startsRun(int row) const {
    const auto core = getEventCoreAt(row);
    // The older row is the next one, and the last row has none, so it starts a run. With senders
    // A, A, B from row 0 down, row 0 continues a run, while rows 1 and 2 each start one. A row
    // without a message also gives true.
    const auto older = getEventCoreAt(row + 1);
    const auto message = core ? core->getChatMessageCore() : nullptr;
    const auto olderMessage = older ? older->getChatMessageCore() : nullptr;
    return !message || !olderMessage || olderMessage->getFromAddress().isEmpty() ||
           olderMessage->getFromAddress() != message->getFromAddress();
}

// Told for the one role alone: a change of every role would hand the row's bubble a new message handle and so
// rebuild it.
void EventLogList::olderNeighbourChanged(int row) {
    // Callers pass -1 when the list was empty or when row 0 was removed; there is no row to tell
    // of then.
    if (row < 0 || row >= mList.size())
        return;
    const auto changed = index(row, 0);
    emit dataChanged(changed, changed, {StartsRunRole});
}
