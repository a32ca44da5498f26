/*
 * Turns Qt key codes into dial grid positions and tests texts against the DTMF characters, keeping
 * no state.
 */
#include "NumericPadKeys.hpp"

int NumericPadKeys::indexOfKey(int key) {
    if (key == Qt::Key_0)
        return 10;
    // Digit codes are consecutive, so Key_7 gives 6.
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_1;
    if (key == Qt::Key_Asterisk)
        return 9;
    return -1;
}

bool NumericPadKeys::isDtmf(const QString &text) {
    if (text.size() != 1)
        return false;
    const QChar key = text.front();
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('*') || key == QLatin1Char('#') ||
           (key >= QLatin1Char('A') && key <= QLatin1Char('D'));
}
