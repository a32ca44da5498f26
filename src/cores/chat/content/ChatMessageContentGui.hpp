#pragma once

#include "AbstractObject.hpp"
#include "ChatMessageContentCore.hpp"

#include <QObject>
#include <QSharedPointer>

// The QML handle of one message content: QML owns it, and it keeps its content alive.
class ChatMessageContentGui : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(ChatMessageContentGui)
    Q_PROPERTY(ChatMessageContentCore *core READ getCore CONSTANT)

public:
    explicit ChatMessageContentGui(QSharedPointer<ChatMessageContentCore> core);
    ~ChatMessageContentGui() override;

    ChatMessageContentCore *getCore() const;

    QSharedPointer<ChatMessageContentCore> mCore;
};
