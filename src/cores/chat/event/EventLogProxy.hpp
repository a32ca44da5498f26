/*
 * Declares a QML model that owns its source list and adds display counts, a search text and
 * requests on single rows. The rows it takes and reports are its own, not the list's. C++ callers
 * get an event's shared object from getEventCoreAtIndex, while QML gets a wrapper made around it.
 */
#pragma once

#include "AbstractObject.hpp"
#include "cores/chat/ChatGui.hpp"

#include <QSharedPointer>
#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

class EventLogCore;
class EventLogGui;
class EventLogList;

// The message view's model of one conversation: the history list's rows unchanged and in their order, with the
// first unread message, marking a row as read and the text search through the whole history on top.
// GUI thread.
class EventLogProxy : public QSortFilterProxyModel, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(EventLogProxy)
    Q_PROPERTY(int count READ getCount NOTIFY countChanged FINAL)
    Q_PROPERTY(ChatGui *chatGui READ getChatGui WRITE setChatGui NOTIFY chatGuiChanged FINAL)
    Q_PROPERTY(int initialDisplayItems READ getInitialDisplayItems WRITE setInitialDisplayItems NOTIFY
                   initialDisplayItemsChanged FINAL)
    Q_PROPERTY(int maxDisplayItems READ getMaxDisplayItems WRITE setMaxDisplayItems NOTIFY maxDisplayItemsChanged FINAL)
    Q_PROPERTY(int displayItemsStep READ getDisplayItemsStep WRITE setDisplayItemsStep NOTIFY displayItemsStepChanged FINAL)
    Q_PROPERTY(QString filterText READ getFilterText WRITE setFilterText NOTIFY filterTextChanged FINAL)

public:
    explicit EventLogProxy(QObject *parent = nullptr);
    ~EventLogProxy() override;

    // The constructor and the destructor go through it too; null cuts the connections to the list.
    void setSourceModel(QAbstractItemModel *model) override;
    virtual int getCount() const;

    ChatGui *getChatGui() const;
    void setChatGui(ChatGui *chat);
    int getInitialDisplayItems() const { return mInitialDisplayItems; }
    void setInitialDisplayItems(int count);
    int getMaxDisplayItems() const { return mMaxDisplayItems; }
    void setMaxDisplayItems(int count);
    int getDisplayItemsStep() const { return mDisplayItemsStep; }
    void setDisplayItemsStep(int step);
    QString getFilterText() const { return mFilterText; }
    void setFilterText(const QString &text);

    Q_INVOKABLE void displayMore();
    Q_INVOKABLE void loadUntil(int index);
    // Each call makes a new wrapper; null when the row has no event.
    Q_INVOKABLE EventLogGui *getEventAtIndex(int i);
    Q_INVOKABLE int findFirstUnreadIndex();
    Q_INVOKABLE void markIndexAsRead(int proxyIndex);
    Q_INVOKABLE void findIndexCorrespondingToFilter(int startIndex, bool forward = true, bool isFirstResearch = true);

    QSharedPointer<EventLogCore> getEventCoreAtIndex(int row) const;

signals:
    void eventInsertedByUser(int index);
    // The row is -1 when the search found nothing.
    void indexWithFilterFound(int index);
    void chatGuiChanged();
    void countChanged();
    void initialDisplayItemsChanged();
    void maxDisplayItemsChanged();
    void displayItemsStepChanged();
    void filterTextChanged();
    void modelUpdated();

private:
    EventLogList *eventLogList() const;
    int visibleCount(int limit) const;

    // Keeps the list alive while it is the source: the base class holds only a plain pointer to
    // it.
    QSharedPointer<EventLogList> mList;
    // Never above the maximum: each setter moves the other value when needed.
    int mInitialDisplayItems = -1;
    // Negative means no limit.
    int mMaxDisplayItems = -1;
    // Stays positive, as its setter ignores zero and less.
    int mDisplayItemsStep = 5;
    // The text to search for; it hides no row.
    QString mFilterText;
    // The connections to the current list, for setSourceModel to cut.
    QList<QMetaObject::Connection> mListConnections;
};
