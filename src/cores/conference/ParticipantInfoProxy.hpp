/*
 * Declares a QML-creatable model that joins three layers: the list that owns the rows, a filter
 * that orders them, and the limiting proxy the view binds to.
 */
#pragma once

#include "AbstractObject.hpp"
#include "LimitProxy.hpp"
#include "SortFilterProxy.hpp"

#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

class ChatGui;
class ParticipantInfoList;

// The participants of the conversation QML gives it, every one of them, in the conversation's order.
class ParticipantInfoProxy : public LimitProxy, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(ParticipantInfoProxy)
    Q_PROPERTY(ChatGui *chat READ getChat WRITE setChat NOTIFY chatChanged FINAL)

public:
    // Compares source row numbers only, so the rows' contents never influence their order.
    class SortFilterList : public SortFilterProxy {
    public:
        SortFilterList(QAbstractItemModel *list, Qt::SortOrder order);
        bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
        bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    };

    explicit ParticipantInfoProxy(QObject *parent = nullptr);
    ~ParticipantInfoProxy() override;

    ChatGui *getChat() const;
    void setChat(ChatGui *chat);

signals:
    void chatChanged();

private:
    // Not owned. Null is the starting value and means that no conversation is chosen.
    ChatGui *mChat = nullptr;
    // Created in the constructor and kept for the proxy's whole life; changing the chat refills it
    // rather than replacing it.
    QSharedPointer<ParticipantInfoList> mList;
};
