/*
 * Marks each new handle as owned by JavaScript, whatever its parent.
 */
#include "CallbackHelper.hpp"

#include <QJSEngine>

CallbackHelper::CallbackHelper(QObject *parent) : QObject(parent) {
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
}
