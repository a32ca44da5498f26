#pragma once

#include "AbstractObject.hpp"
#include "FriendCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// How QML holds one contact. Made by QML without arguments it holds a new contact, stored by its first save;
// releasing a handle only drops one reference to the contact.
class FriendGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(FriendGui)
    Q_PROPERTY(FriendCore *core READ getCore CONSTANT FINAL)
    Q_PROPERTY(bool isStored READ getIsStored NOTIFY isStoredChanged)

public:
    explicit FriendGui(QObject *parent = nullptr);
    // Any thread: a handle made in the SDK thread moves itself to the GUI thread; the QML engine owns it.
    explicit FriendGui(QSharedPointer<FriendCore> core);
    ~FriendGui() override;

    FriendCore *getCore() const { return mCore.get(); }
    bool getIsStored() const { return mCore && mCore->getIsStored(); }

signals:
    void isStoredChanged();

private:
    QSharedPointer<FriendCore> mCore;
};
