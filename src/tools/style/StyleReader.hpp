#pragma once

#include <QColor>
#include <QString>
#include <QUrl>

// Colours and icons of the interface's style, read from the style singletons of the application's QML engine, so
// that they are what the interface shows and follow the theme. An unknown name gives an invalid colour or an empty URL.
// GUI thread.
namespace StyleReader {
QColor color(const QString &name);
QUrl iconUrl(const QString &name);
} // namespace StyleReader
