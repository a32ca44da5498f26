#pragma once

#include <QObject>
#include <QVariant>

// A handle whose `cb` QML emits with the answer to a question native code asked; the QML engine owns it,
// so the dialog that used it may destroy it.
class CallbackHelper : public QObject {
    Q_OBJECT

public:
    explicit CallbackHelper(QObject *parent = nullptr);

signals:
    void cb(QVariant arg);
};
