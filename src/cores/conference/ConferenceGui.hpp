#pragma once

#include "AbstractObject.hpp"
#include "ConferenceCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The QML handle of one conference: it keeps its core alive as long as QML holds it.
class ConferenceGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(ConferenceGui)
    Q_PROPERTY(ConferenceCore *core READ getCore CONSTANT FINAL)

public:
    // QML may make one itself; it mirrors no conference.
    ConferenceGui();
    explicit ConferenceGui(QSharedPointer<ConferenceCore> core);
    ~ConferenceGui() override;

    ConferenceCore *getCore() const { return mCore.get(); }
    QSharedPointer<ConferenceCore> getSharedCore() const { return mCore; }

private:
    QSharedPointer<ConferenceCore> mCore;
};
