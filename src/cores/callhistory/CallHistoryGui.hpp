#pragma once

#include "AbstractObject.hpp"
#include "CallHistoryCore.hpp"

#include <QObject>
#include <QSharedPointer>
#include <QtQml/qqmlregistration.h>

// The QML handle of one call-history entry; QML owns it, and it keeps its entry alive.
class CallHistoryGui : public QObject, public AbstractObject {
    Q_OBJECT
    QML_ELEMENT
    QUILBEX7_ABSTRACT_OBJECT(CallHistoryGui)
    Q_PROPERTY(CallHistoryCore *core READ getCore CONSTANT FINAL)

public:
    explicit CallHistoryGui(QSharedPointer<CallHistoryCore> core = nullptr);
    ~CallHistoryGui() override;

    CallHistoryCore *getCore() const { return mCore.get(); }
    QSharedPointer<CallHistoryCore> getSharedCore() const { return mCore; }

private:
    QSharedPointer<CallHistoryCore> mCore;
};
