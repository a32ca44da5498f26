#pragma once

#include "models/tool/ParlovoxEnums.hpp"

#include <QObject>

// Two of the enumeration texts, for QML (singleton EnumsToStringCpp).
class EnumsToString : public QObject {
    Q_OBJECT

public:
    explicit EnumsToString(QObject *parent = nullptr);

    Q_INVOKABLE QString dirToString(ParlovoxEnums::CallDir dir) const;
    // The enumerator's name, not translated.
    Q_INVOKABLE QString statusToString(ParlovoxEnums::CallStatus status) const;
};
