#pragma once

#include "AbstractObject.hpp"
#include "PayloadTypeCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// How QML holds one codec row: a handle owned by the QML engine, keeping its core alive.
class PayloadTypeGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(PayloadTypeGui)
    Q_PROPERTY(PayloadTypeCore *core READ getCore CONSTANT FINAL)

public:
    explicit PayloadTypeGui(QSharedPointer<PayloadTypeCore> core);
    ~PayloadTypeGui() override;

    PayloadTypeCore *getCore() const;

private:
    QSharedPointer<PayloadTypeCore> mCore;
};
