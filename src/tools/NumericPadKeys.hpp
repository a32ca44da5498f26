#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the dial pad makes of keys and key texts: the key of the keyboard's keypad that presses each pad key, and
// which texts are DTMF signals at all.
class NumericPadKeys : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(NumericPadKeys)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The pad's grid index pressed by a Qt key: 0-8 for 1-9, 9 for *, 10 for 0; -1 for every other key (# has no key
    // of its own on a keypad, and + types a character without pressing one).
    Q_INVOKABLE static int indexOfKey(int key);
    // One of 0-9, *, # and A-D: what a call can carry as a DTMF event. "+" and empty texts are not.
    Q_INVOKABLE static bool isDtmf(const QString &text);
};
