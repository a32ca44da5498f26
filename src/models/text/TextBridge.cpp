/*
 * Converts by explicit length, so a null character inside a text survives.
 */
#include "TextBridge.hpp"

QString TextBridge::toQString(const std::string &text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string TextBridge::toStdString(const QString &text) {
    return text.toUtf8().toStdString();
}
