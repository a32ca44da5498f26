#pragma once

#include "AbstractObject.hpp"
#include "RecorderCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// What QML creates to record one voice message: it owns one recorder core and repeats three of its signals.
class RecorderGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(RecorderGui)
    Q_PROPERTY(RecorderCore *core READ getCore CONSTANT FINAL)

public:
    explicit RecorderGui(QObject *parent = nullptr);
    ~RecorderGui() override;

    RecorderCore *getCore() const;

signals:
    void errorChanged(QString error);
    void ready();
    void stateChanged(ParlovoxEnums::RecorderState state);

private:
    QSharedPointer<RecorderCore> mCore;
};
