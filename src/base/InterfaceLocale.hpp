#pragma once

#include <QLocale>

// The language the interface shows, for the texts any thread makes (dates, durations). Until the application
// sets it, Qt's default locale.
namespace InterfaceLocale {
QLocale get();
void set(const QLocale &locale);
// Back to Qt's default locale.
void reset();
} // namespace InterfaceLocale
