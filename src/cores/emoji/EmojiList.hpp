#pragma once

#include "AbstractListProxy.hpp"
#include "AbstractObject.hpp"
#include "cores/chat/message/Reaction.hpp"

#include <QList>
#include <QSharedPointer>

// The reactions to one message, one row each, in the order they were written. GUI thread only.
class EmojiList : public AbstractListProxy<Reaction>, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(EmojiList)

public:
    static QSharedPointer<EmojiList> create();

    EmojiList();
    ~EmojiList() override;

    // Every write resets the model, even with the list already held.
    void setReactions(const QList<Reaction> &reactions);
    QList<Reaction> getReactions() const;
};
