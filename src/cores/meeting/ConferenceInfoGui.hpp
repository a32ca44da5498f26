#pragma once

#include "AbstractObject.hpp"
#include "ConferenceInfoCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The QML handle of one meeting: QML owns it, and it keeps its record alive. One that QML makes itself holds a new
// meeting.
class ConferenceInfoGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(ConferenceInfoGui)
    Q_PROPERTY(ConferenceInfoCore *core READ getCore CONSTANT FINAL)

public:
    ConferenceInfoGui();
    explicit ConferenceInfoGui(QSharedPointer<ConferenceInfoCore> core);
    ~ConferenceInfoGui() override;

    ConferenceInfoCore *getCore() const { return mCore.get(); }
    QSharedPointer<ConferenceInfoCore> getSharedCore() const { return mCore; }

private:
    QSharedPointer<ConferenceInfoCore> mCore;
};
