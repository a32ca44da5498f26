#pragma once

#include "AbstractObject.hpp"
#include "ChatMessageContentCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The QML handle of one message content: QML owns it, and it keeps its content alive.
class ChatMessageContentGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(ChatMessageContentGui)
    Q_PROPERTY(ChatMessageContentCore *core READ getCore CONSTANT FINAL)

public:
    explicit ChatMessageContentGui(QSharedPointer<ChatMessageContentCore> core);
    ~ChatMessageContentGui() override;

    ChatMessageContentCore *getCore() const;
    QSharedPointer<ChatMessageContentCore> getSharedCore() const;

private:
    QSharedPointer<ChatMessageContentCore> mCore;
};
