#include "WindowGeometry.hpp"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace {
// How much of a kept place a screen must show for the user to find the window there and take hold of it.
constexpr int VisibleEdge = 100;

// The available area of the first screen that shows enough of the place, or nothing.
std::optional<QRect> screenShowing(const QRect &geometry) {
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect available = screen->availableGeometry();
        const QRect shown = available.intersected(geometry);
        if (shown.width() >= std::min(VisibleEdge, geometry.width()) &&
            shown.height() >= std::min(VisibleEdge, geometry.height()))
            return available;
    }
    return std::nullopt;
}

// A window kept on a larger screen than the one that shows it now fits that screen, as the default size does.
QRect fitted(QRect geometry, const QRect &available) {
    if (geometry.width() <= available.width() && geometry.height() <= available.height())
        return geometry;
    geometry.setSize(geometry.size().boundedTo(available.size()));
    geometry.moveLeft(std::clamp(geometry.left(), available.left(), available.right() - geometry.width() + 1));
    geometry.moveTop(std::clamp(geometry.top(), available.top(), available.bottom() - geometry.height() + 1));
    return geometry;
}
} // namespace

WindowGeometry::WindowGeometry(QString name) : mName(std::move(name)) {
    mSettling.setSingleShot(true);
    mSettling.setInterval(250);
    QObject::connect(&mSettling, &QTimer::timeout, &mSettling, [this]() { settle(); });
}

void WindowGeometry::restore(QWindow &window) const {
    QSettings settings;
    settings.beginGroup(mName);
    const QRect geometry = settings.value(QStringLiteral("geometry")).toRect();
    if (const auto available = geometry.isValid() ? screenShowing(geometry) : std::nullopt)
        window.setGeometry(fitted(geometry, *available));
    if (settings.value(QStringLiteral("maximized")).toBool())
        window.setWindowStates(Qt::WindowMaximized);
}

void WindowGeometry::follow(QWindow *window) {
    if (mWindow)
        QObject::disconnect(mWindow, nullptr, &mSettling, nullptr);
    mSettling.stop();
    mWindow = window;
    mNormal = {};
    if (!window)
        return;
    // Before it is shown, a window's geometry is the normal one even when it is to open maximised.
    if (!window->isVisible() || window->windowStates() == Qt::WindowNoState)
        mNormal = window->geometry();
    const auto changed = [this]() { mSettling.start(); };
    QObject::connect(window, &QWindow::xChanged, &mSettling, changed);
    QObject::connect(window, &QWindow::yChanged, &mSettling, changed);
    QObject::connect(window, &QWindow::widthChanged, &mSettling, changed);
    QObject::connect(window, &QWindow::heightChanged, &mSettling, changed);
    QObject::connect(window, &QWindow::windowStateChanged, &mSettling, changed);
}

QRect WindowGeometry::normalGeometry() const {
    return mNormal;
}

void WindowGeometry::settle() {
    if (mWindow && mWindow->isVisible() && mWindow->windowStates() == Qt::WindowNoState)
        mNormal = mWindow->geometry();
}

void WindowGeometry::save(const QWindow &window) const {
    // A window never shown (a start to the tray, a quit before the first frame) has no place of the user's.
    if (!window.handle())
        return;
    QSettings settings;
    settings.beginGroup(mName);
    const Qt::WindowStates states = window.windowStates();
    const QRect normal = states == Qt::WindowNoState ? window.geometry() : &window == mWindow ? mNormal : QRect();
    if (normal.isValid())
        settings.setValue(QStringLiteral("geometry"), normal);
    settings.setValue(QStringLiteral("maximized"), bool(states & Qt::WindowMaximized));
}
