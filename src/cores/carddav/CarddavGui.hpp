#pragma once

#include "AbstractObject.hpp"
#include "CarddavCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// How QML holds one CardDAV address book editor. Made by QML without arguments, it edits a new book.
class CarddavGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(CarddavGui)
    Q_PROPERTY(CarddavCore *core READ getCore CONSTANT FINAL)

public:
    // Waits, serving the interface's events, until the SDK thread has made the new book's editor.
    explicit CarddavGui(QObject *parent = nullptr);
    explicit CarddavGui(QSharedPointer<CarddavCore> core);
    ~CarddavGui() override;

    CarddavCore *getCore() const;

private:
    QSharedPointer<CarddavCore> mCore;
};
