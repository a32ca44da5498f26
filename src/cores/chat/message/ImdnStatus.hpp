#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include "models/tool/ParlovoxEnums.hpp"

// One participant's delivery state of a message: who, how far it got, and since when.
struct ImdnStatus {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QString address MEMBER address FINAL)
    Q_PROPERTY(ParlovoxEnums::ChatMessageState state MEMBER state FINAL)
    Q_PROPERTY(QDateTime lastUpdatedTime MEMBER lastUpdatedTime FINAL)

public:
    ImdnStatus() = default;
    ImdnStatus(const QString &address, ParlovoxEnums::ChatMessageState state, const QDateTime &lastUpdatedTime)
        : address(address), state(state), lastUpdatedTime(lastUpdatedTime) {}

    bool operator==(const ImdnStatus &other) const = default;

    QString address;
    // An entry without participant keeps this value, which is none of the four delivery states.
    ParlovoxEnums::ChatMessageState state = ParlovoxEnums::ChatMessageState::StateIdle;
    QDateTime lastUpdatedTime;
};
