/*
 * Brings windows to the front and wraps the clipboard and the override cursor. No state is kept
 * here: the window functions ask the App singleton each time, and the getters give null when there
 * is no App, so callers have to test the result.
 */
#include "Windows.hpp"

#include "App.hpp"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QQuickWindow>

namespace Windows {

void smartShow(QQuickWindow *window) {
    if (!window)
        return;
    // Brought back as it was left: maximized or full screen stays so. QWindow::show() would make it normal again.
    if (window->visibility() == QWindow::Maximized)
        window->showMaximized();
    else if (window->visibility() == QWindow::FullScreen)
        window->showFullScreen();
    else
        window->show();
    setLastActiveWindow(window);
    qInfo().noquote() << "[Utils] : raise window" << window;
    window->raise();
    qInfo().noquote() << "[Utils] : request activate";
    window->requestActivate();
}

QQuickWindow *mainWindow() {
    auto app = App::getInstance();
    return app ? app->getMainWindow() : nullptr;
}

QQuickWindow *lastActiveWindow() {
    auto app = App::getInstance();
    return app ? app->getLastActiveWindow() : nullptr;
}

void setLastActiveWindow(QQuickWindow *window) {
    if (auto app = App::getInstance())
        app->setLastActiveWindow(window);
}

// Without a call an invalid QVariant is passed on, not one that holds a null pointer, so the
// receiver can tell the two apart.
QQuickWindow *getOrCreateCallsWindow(QObject *callGui) {
    auto app = App::getInstance();
    return app ? app->getOrCreateCallsWindow(callGui ? QVariant::fromValue(callGui) : QVariant()) : nullptr;
}

void openCallsWindow(QObject *call) {
    if (!call)
        return;
    if (auto window = getOrCreateCallsWindow(call)) {
        window->show();
        window->raise();
    }
}

void closeCallsWindow() {
    if (auto app = App::getInstance())
        app->closeCallsWindow();
}

// The result comes from reading the clipboard back, so copying an empty text gives false.
bool copyToClipboard(const QString &text) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Clipboard);
    const QString copied = clipboard->text(QClipboard::Clipboard);
    if (copied.isEmpty())
        qDebug().noquote() << "[Utils] Clipboard is empty!";
    return !copied.isEmpty();
}

QString clipboardText() {
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

// Qt keeps override cursors on a stack. Asking twice in a row for one shape pushes once and needs
// one restoreGlobalCursor; two different shapes need two.
void setGlobalCursor(Qt::CursorShape cursor) {
    const QCursor *current = QGuiApplication::overrideCursor();
    if (current && current->shape() == cursor)
        return;
    QGuiApplication::setOverrideCursor(QCursor(cursor));
}

void restoreGlobalCursor() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace Windows
