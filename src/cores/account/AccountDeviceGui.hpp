#pragma once

#include "AbstractObject.hpp"
#include "AccountDeviceCore.hpp"

#include <QObject>
#include <QSharedPointer>

// How QML holds one listed device: a new handle for each reading, owned by the QML engine.
class AccountDeviceGui : public QObject, public AbstractObject {
    Q_OBJECT
    QUILBEX7_ABSTRACT_OBJECT(AccountDeviceGui)
    Q_PROPERTY(AccountDeviceCore *core READ getCore CONSTANT)

public:
    explicit AccountDeviceGui(QSharedPointer<AccountDeviceCore> core);
    ~AccountDeviceGui() override;

    AccountDeviceCore *getCore() const;

private:
    QSharedPointer<AccountDeviceCore> mCore;
};
