#pragma once

#include "AbstractObject.hpp"
#include "ListProxy.hpp"

#include <QSharedPointer>

class ChatCore;

// The participants of one conversation, copied from its core and taken again whenever they change. GUI thread only:
// nothing here touches the engine.
class ParticipantInfoList : public ListProxy, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ParticipantInfoList)

public:
    static QSharedPointer<ParticipantInfoList> create();
    static QSharedPointer<ParticipantInfoList> create(const QSharedPointer<ChatCore> &chatCore);

    explicit ParticipantInfoList(QObject *parent = nullptr);

    void setChatCore(const QSharedPointer<ChatCore> &chatCore);

    // A new handle at each read, over the row's participant core.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void lUpdateParticipants();

private:
    void rebuild();

    QSharedPointer<ChatCore> mChatCore;
};
