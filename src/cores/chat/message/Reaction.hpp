#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

// One participant's reaction to a message: its text, normally one emoji, and who sent it.
struct Reaction {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QString body MEMBER body FINAL)
    Q_PROPERTY(QString address MEMBER address FINAL)

public:
    Reaction() = default;
    Reaction(const QString &body, const QString &address) : body(body), address(address) {}

    bool operator==(const Reaction &other) const = default;

    QString body;
    QString address;
};
