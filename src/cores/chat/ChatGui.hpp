#pragma once

#include "AbstractObject.hpp"
#include "ChatCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The QML handle of one conversation: it keeps its core alive as long as QML holds it.
class ChatGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(ChatGui)
    Q_PROPERTY(ChatCore *core READ getCore CONSTANT FINAL)

public:
    explicit ChatGui(QSharedPointer<ChatCore> core = nullptr);
    ~ChatGui() override;

    ChatCore *getCore() const { return mCore.get(); }
    QSharedPointer<ChatCore> getSharedCore() const { return mCore; }

private:
    QSharedPointer<ChatCore> mCore;
};
