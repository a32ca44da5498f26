#pragma once

#include "AbstractObject.hpp"
#include "ChatMessageCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The QML handle of one message: it keeps its core alive as long as QML holds it.
class ChatMessageGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(ChatMessageGui)
    Q_PROPERTY(ChatMessageCore *core READ getCore CONSTANT FINAL)

public:
    explicit ChatMessageGui(QSharedPointer<ChatMessageCore> core = nullptr);
    ~ChatMessageGui() override;

    ChatMessageCore *getCore() const { return mCore.get(); }
    QSharedPointer<ChatMessageCore> getSharedCore() const { return mCore; }

private:
    QSharedPointer<ChatMessageCore> mCore;
};
