#pragma once

#include "AbstractObject.hpp"
#include "EventLogCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The QML handle of one history item: it keeps its core alive as long as QML holds it.
class EventLogGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(EventLogGui)
    Q_PROPERTY(EventLogCore *core READ getCore CONSTANT FINAL)

public:
    explicit EventLogGui(QSharedPointer<EventLogCore> core = nullptr);
    ~EventLogGui() override;

    EventLogCore *getCore() const { return mCore.get(); }

private:
    QSharedPointer<EventLogCore> mCore;
};
