#pragma once

#include <QString>

#include <string>

// Texts to and from the engine, which speaks UTF-8.
namespace TextBridge {
QString toQString(const std::string &text);
std::string toStdString(const QString &text);
} // namespace TextBridge
