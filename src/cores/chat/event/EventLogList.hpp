#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"
#include "SafeConnection.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>
#include <atomic>
#include <list>
#include <memory>

class ChatCore;
class ChatGui;
class ChatModel;
class CoreModel;
class EventLogCore;

namespace parlovox {
class EventLog;
} // namespace parlovox

// The history of one conversation, row 0 the newest item: read from the engine a page at a time, following the
// events the conversation receives or sends, searchable through the part not loaded yet.
// GUI thread; the reads it posts run in the SDK thread.
class EventLogList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(EventLogList)

public:
    // Beside the item and its kind, what a message's row shows as plain values: its message, and whether it starts
    // a run of one sender's messages, which only its older neighbour tells.
    enum Role { ChatMessageRole = Qt::UserRole, StartsRunRole };

    static QSharedPointer<EventLogList> create();

    explicit EventLogList(QObject *parent = nullptr);
    ~EventLogList() override;

    void setSelf(QSharedPointer<EventLogList> me);

    ChatGui *getChatGui() const;
    void setChatGui(ChatGui *chat);
    void setChatCore(QSharedPointer<ChatCore> chatCore);

    void setDisplayItemsStep(int step);
    void displayMore();
    // The oldest unread message among the loaded rows, -1 when there is none.
    int findFirstUnreadIndex() const;
    QSharedPointer<EventLogCore> getEventCoreAt(int row) const;

    // The outcome is messageWithFilterFound.
    void findChatMessageWithFilter(QString filter, int startIndex, bool forward = true, bool isFirstResearch = true);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void lUpdate();
    void modelUpdated();
    void filterChanged(QString filter);
    void eventInsertedByUser(int index);
    void messageWithFilterFound(int index);
    void listAboutToBeReset();
    void chatGuiChanged();
    void displayItemsStepChanged();
    void messagesLoadedUpTo(std::shared_ptr<parlovox::EventLog> event);

private:
    using Batch = QList<QSharedPointer<EventLogCore>>;

    void reload();
    void loadFirstPage(const std::shared_ptr<ChatModel> &model);
    void holdUntilUpdated(std::function<void()> request);
    void loadNextPage(const std::shared_ptr<ChatModel> &model);
    void appendBatch(const Batch &batch, int reach);
    void insertEvents(const Batch &events);
    void connectItem(const QSharedPointer<EventLogCore> &item);
    void disconnectItem(const QSharedPointer<EventLogCore> &item);
    void reportFound(const std::shared_ptr<const parlovox::EventLog> &event);
    // SDK thread: appends the history from last, the oldest loaded row's event (null for none), down to event, with
    // a few events before it. The search reads last, and the events read down to it, in the GUI thread, which owns
    // the rows.
    void loadMessagesUpTo(const std::shared_ptr<ChatModel> &model, const std::shared_ptr<parlovox::EventLog> &event,
                          const std::shared_ptr<const parlovox::EventLog> &last, int lastReach);
    int rowOfEvent(const parlovox::EventLog *event) const;
    bool startsRun(int row) const;
    // The row's older neighbour changed.
    void olderNeighbourChanged(int row);
    static Batch buildBatch(const std::list<std::shared_ptr<parlovox::EventLog>> &events,
                            const std::shared_ptr<ChatModel> &model);

    QSharedPointer<ChatCore> mChatCore;
    QSharedPointer<SafeConnection<EventLogList, CoreModel>> mModelConnection;
    // Read by the SDK-thread steps when they run, written by the GUI thread.
    std::atomic<int> mDisplayItemsStep = 0;
    // Where the next page starts: the history events read so far, kept or dropped, and those that came since,
    // which push the older ones one position further from the newest. Counted in the SDK thread, where the history
    // grows: the rows hear of a new event later than the engine holds it.
    std::atomic<int> mEventsRead = 0;
    // The history's size when it was last read. SDK thread.
    int mHistorySizeAtRead = 0;
    // The same count for the events the rows reach down to; the SDK's may be ahead while a page is on its way.
    int mRowsReach = 0;
    const int mContextBeforeSearchedEvent = 3;
    QSharedPointer<EventLogCore> mLastSearchResult;
};
