#pragma once

#include "AbstractObject.hpp"
#include "CallCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The QML handle of one call: it keeps its core alive as long as QML holds it.
class CallGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(CallGui)
    Q_PROPERTY(CallCore *core READ getCore CONSTANT FINAL)

public:
    explicit CallGui(QSharedPointer<CallCore> core = nullptr);
    ~CallGui() override;

    CallCore *getCore() const { return mCore.get(); }
    QSharedPointer<CallCore> getSharedCore() const { return mCore; }

private:
    QSharedPointer<CallCore> mCore;
};
