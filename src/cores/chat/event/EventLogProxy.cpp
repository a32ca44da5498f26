/*
 * Puts a thin proxy over a list it creates for itself and hands requests down to it, turning proxy
 * rows into source rows on the way in and the list's rows into proxy rows on the way out. Outcomes
 * of a search or an insertion come back as signals of the list, which setSourceModel connects and
 * forwards. The initial and maximum counts are adjusted together by their setters.
 */
#include "EventLogProxy.hpp"

#include "EventLogList.hpp"
#include "Thread.hpp"
#include "cores/chat/event/EventLogCore.hpp"
#include "cores/chat/event/EventLogGui.hpp"
#include "cores/chat/message/ChatMessageCore.hpp"

EventLogProxy::EventLogProxy(QObject *parent) : QSortFilterProxyModel(parent) {
    mList = EventLogList::create();
    setSourceModel(mList.get());
}

EventLogProxy::~EventLogProxy() {
    Thread::mustBeInMainThread(QStringLiteral("~") + getClassName());
    // The base must stop watching the list before the list goes.
    setSourceModel(nullptr);
}

EventLogList *EventLogProxy::eventLogList() const {
    return qobject_cast<EventLogList *>(sourceModel());
}

// The connections are kept so that a change of source cuts exactly those made to the former list.
// A model that is not an EventLogList, null included, is still set but gets none.
void EventLogProxy::setSourceModel(QAbstractItemModel *model) {
    for (const auto &connection : std::as_const(mListConnections))
        disconnect(connection);
    mListConnections.clear();
    if (auto list = qobject_cast<EventLogList *>(model)) {
        mListConnections = {
            connect(this, &EventLogProxy::displayItemsStepChanged, list,
                    [this, list]() { list->setDisplayItemsStep(mDisplayItemsStep); }),
            connect(list, &EventLogList::messageWithFilterFound, this,
                    [this, list](int index) {
                        // An index of -1 gives an invalid model index, whose row is -1 again, so a
                        // search without result is passed on and leaves the limit alone.
                        const int row = mapFromSource(list->index(index, 0)).row();
                        if (index != -1)
                            loadUntil(row);
                        // Sent after the limit was raised, so that a listener finds it already
                        // past the row.
                        emit indexWithFilterFound(row);
                    }),
            connect(list, &EventLogList::eventInsertedByUser, this,
                    [this, list](int index) { emit eventInsertedByUser(mapFromSource(list->index(index, 0)).row()); }),
            connect(list, &EventLogList::modelUpdated, this, &EventLogProxy::modelUpdated),
        };
    }
    QSortFilterProxyModel::setSourceModel(model);
}

int EventLogProxy::getCount() const {
    return rowCount();
}

ChatGui *EventLogProxy::getChatGui() const {
    auto list = eventLogList();
    return list ? list->getChatGui() : nullptr;
}

void EventLogProxy::setChatGui(ChatGui *chat) {
    if (auto list = eventLogList())
        list->setChatGui(chat);
}

void EventLogProxy::setInitialDisplayItems(int count) {
    if (mInitialDisplayItems == count)
        return;
    // Stored before the call below: setMaxDisplayItems may call back here, and the equality tests
    // end the exchange. From -1 and -1, a count of 20 makes both 20.
    mInitialDisplayItems = count;
    if (mMaxDisplayItems <= count)
        setMaxDisplayItems(count);
    if (mDisplayItemsStep <= 0)
        setDisplayItemsStep(count);
    emit initialDisplayItemsChanged();
}

// A negative limit means none: with 12 rows, -1 and 20 both give 12, and 5 gives 5.
int EventLogProxy::visibleCount(int limit) const {
    const int rows = sourceModel() ? sourceModel()->rowCount() : 0;
    return limit < 0 ? rows : std::min(rows, limit);
}

void EventLogProxy::setMaxDisplayItems(int count) {
    if (mMaxDisplayItems == count)
        return;
    // Counted before the new limit is stored: going from 20 to 25 over 12 rows gives 12 both
    // times, and the invalidation is spared.
    const int before = visibleCount(mMaxDisplayItems);
    mMaxDisplayItems = count;
    if (mInitialDisplayItems > count)
        setInitialDisplayItems(count);
    if (mDisplayItemsStep <= 0)
        setDisplayItemsStep(count);
    emit maxDisplayItemsChanged();
    if (sourceModel() && visibleCount(count) != before)
        invalidate();
}

void EventLogProxy::setDisplayItemsStep(int step) {
    if (step <= 0 || step == mDisplayItemsStep)
        return;
    mDisplayItemsStep = step;
    emit displayItemsStepChanged();
}

void EventLogProxy::setFilterText(const QString &text) {
    if (mFilterText == text)
        return;
    mFilterText = text;
    invalidateRowsFilter();
    emit filterTextChanged();
}

void EventLogProxy::displayMore() {
    if (auto list = eventLogList())
        list->displayMore();
}

// The limit has to exceed the row: with a limit of 20 and a step of 5, row 19 changes nothing and
// row 20 raises it to 25. The list is not asked for more rows here.
void EventLogProxy::loadUntil(int index) {
    if (mMaxDisplayItems <= index)
        setMaxDisplayItems(index + mDisplayItemsStep);
}

QSharedPointer<EventLogCore> EventLogProxy::getEventCoreAtIndex(int row) const {
    auto list = eventLogList();
    if (!list)
        return nullptr;
    // A row out of range gives an invalid index and reaches the list as -1.
    return list->getEventCoreAt(mapToSource(index(row, 0)).row());
}

EventLogGui *EventLogProxy::getEventAtIndex(int i) {
    const auto core = getEventCoreAtIndex(i);
    return core ? new EventLogGui(core) : nullptr;
}

// Row 0 stands for "nothing unread" as well as for an unread newest message; the result alone does
// not tell them apart.
int EventLogProxy::findFirstUnreadIndex() {
    auto list = eventLogList();
    if (!list)
        return 0;
    const int row = list->findFirstUnreadIndex();
    if (row == -1)
        return 0;
    const int proxyRow = mapFromSource(list->index(row, 0)).row();
    loadUntil(proxyRow);
    return proxyRow;
}

void EventLogProxy::markIndexAsRead(int proxyIndex) {
    const auto core = getEventCoreAtIndex(proxyIndex);
    // Rows that hold no message are passed over.
    if (const auto message = core ? core->getChatMessageCore() : nullptr)
        message->lMarkAsRead();
}

// The answer comes through indexWithFilterFound. With an empty text no search starts, and no
// signal follows.
void EventLogProxy::findIndexCorrespondingToFilter(int startIndex, bool forward, bool isFirstResearch) {
    auto list = eventLogList();
    if (mFilterText.isEmpty() || !list)
        return;
    list->findChatMessageWithFilter(mFilterText, mapToSource(index(startIndex, 0)).row(), forward, isFirstResearch);
}
