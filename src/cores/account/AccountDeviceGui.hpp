#pragma once

#include "AbstractObject.hpp"
#include "AccountDeviceCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// How QML holds one listed device: a new handle for each reading, owned by the QML engine.
class AccountDeviceGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(AccountDeviceGui)
    Q_PROPERTY(AccountDeviceCore *core READ getCore CONSTANT FINAL)

public:
    explicit AccountDeviceGui(QSharedPointer<AccountDeviceCore> core);
    ~AccountDeviceGui() override;

    AccountDeviceCore *getCore() const;

private:
    QSharedPointer<AccountDeviceCore> mCore;
};
