#pragma once

#include "AbstractObject.hpp"
#include "AccountCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// How QML holds one account: a new handle for each reading, owned by the QML engine, keeping its core alive.
class AccountGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(AccountGui)
    Q_PROPERTY(AccountCore *core READ getCore CONSTANT FINAL)

public:
    explicit AccountGui(QSharedPointer<AccountCore> core);
    ~AccountGui() override;

    AccountCore *getCore() const;
    QSharedPointer<AccountCore> getSharedCore() const;

private:
    QSharedPointer<AccountCore> mCore;
};
