#include "WindowGeometry.hpp"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {
// How much of a kept place a screen must show for the user to find the window there and take hold of it.
constexpr int VisibleEdge = 100;

bool isOnAScreen(const QRect &geometry) {
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&geometry](const QScreen *screen) {
        const QRect shown = screen->availableGeometry().intersected(geometry);
        return shown.width() >= std::min(VisibleEdge, geometry.width()) &&
               shown.height() >= std::min(VisibleEdge, geometry.height());
    });
}
} // namespace

WindowGeometry::WindowGeometry(QString name) : mName(std::move(name)) {}

void WindowGeometry::save(const QWindow &window) const {
    // A window never shown (a start to the tray, a quit before the first frame) has no place of the user's.
    if (!window.handle())
        return;
    QSettings settings;
    settings.beginGroup(mName);
    const Qt::WindowStates states = window.windowStates();
    if (!(states & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        settings.setValue(QStringLiteral("geometry"), window.geometry());
    settings.setValue(QStringLiteral("maximized"), bool(states & Qt::WindowMaximized));
}

void WindowGeometry::restore(QWindow &window) const {
    QSettings settings;
    settings.beginGroup(mName);
    const QRect geometry = settings.value(QStringLiteral("geometry")).toRect();
    if (geometry.isValid() && isOnAScreen(geometry))
        window.setGeometry(geometry);
    if (settings.value(QStringLiteral("maximized")).toBool())
        window.setWindowStates(Qt::WindowMaximized);
}
