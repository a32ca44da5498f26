#include "InterfaceLocale.hpp"

#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace {
QMutex Guard;
std::optional<QLocale> Current;
} // namespace

QLocale InterfaceLocale::get() {
    QMutexLocker lock(&Guard);
    return Current.value_or(QLocale());
}

void InterfaceLocale::set(const QLocale &locale) {
    QMutexLocker lock(&Guard);
    Current = locale;
}

void InterfaceLocale::reset() {
    QMutexLocker lock(&Guard);
    Current.reset();
}
