#pragma once

#include "AbstractObject.hpp"
#include "ParticipantDeviceCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The QML handle of one conference device: it keeps its core alive as long as QML holds it.
class ParticipantDeviceGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Uncreatable")
    QUILBEX7_ABSTRACT_OBJECT(ParticipantDeviceGui)
    Q_PROPERTY(ParticipantDeviceCore *core READ getCore CONSTANT FINAL)

public:
    explicit ParticipantDeviceGui(QSharedPointer<ParticipantDeviceCore> core);
    ~ParticipantDeviceGui() override;

    ParticipantDeviceCore *getCore() const { return mCore.get(); }
    QSharedPointer<ParticipantDeviceCore> getSharedCore() const { return mCore; }

private:
    QSharedPointer<ParticipantDeviceCore> mCore;
};
