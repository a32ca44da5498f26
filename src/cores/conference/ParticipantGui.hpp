#pragma once

#include "AbstractObject.hpp"
#include "ParticipantCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The QML handle of one conference member: it keeps its core alive as long as QML holds it.
class ParticipantGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(ParticipantGui)
    Q_PROPERTY(ParticipantCore *core READ getCore CONSTANT FINAL)

public:
    // What QML makes itself: a core without a participant.
    explicit ParticipantGui(QObject *parent = nullptr);
    explicit ParticipantGui(QSharedPointer<ParticipantCore> core);
    ~ParticipantGui() override;

    ParticipantCore *getCore() const { return mCore.get(); }

private:
    QSharedPointer<ParticipantCore> mCore;
};
