#pragma once

#include "AbstractObject.hpp"
#include "LdapCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// How QML holds one LDAP server editor. Made by QML without arguments, it edits a new server.
class LdapGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(LdapGui)
    Q_PROPERTY(LdapCore *core READ getCore CONSTANT FINAL)

public:
    // Waits, serving the interface's events, until the SDK thread has made the new server's editor.
    explicit LdapGui(QObject *parent = nullptr);
    explicit LdapGui(QSharedPointer<LdapCore> core);
    ~LdapGui() override;

    LdapCore *getCore() const;

private:
    QSharedPointer<LdapCore> mCore;
};
