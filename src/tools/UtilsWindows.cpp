/*
 * Gives the interface its window, clipboard, cursor and link helpers, most of which first check
 * that they run in the main thread. The main, last active and calls windows are asked of the App
 * singleton; without an App the getters give null and the setter does nothing. A link is first
 * sorted by its scheme, and that sort decides whether it starts a call, opens at once, is left
 * alone or is put to the user in a dialog whose yes leads back into openLink().
 */
#include "Utils.hpp"

#include "App.hpp"
#include "RequestDialog.hpp"
#include "Thread.hpp"

#include <QClipboard>
#include <QDebug>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QUrl>

namespace {
void checkThread(const char *function) {
    Thread::mustBeInMainThread(QStringLiteral("[Utils]: %1").arg(QString::fromLatin1(function)));
}
} // namespace

void Utils::smartShowWindow(QQuickWindow *window) {
    checkThread(Q_FUNC_INFO);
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

QQuickWindow *Utils::getMainWindow() {
    auto app = App::getInstance();
    return app ? app->getMainWindow() : nullptr;
}

QQuickWindow *Utils::getLastActiveWindow() {
    auto app = App::getInstance();
    return app ? app->getLastActiveWindow() : nullptr;
}

void Utils::setLastActiveWindow(QQuickWindow *data) {
    if (auto app = App::getInstance())
        app->setLastActiveWindow(data);
}

QQuickWindow *Utils::getOrCreateCallsWindow(QObject *callGui) {
    checkThread(Q_FUNC_INFO);
    auto app = App::getInstance();
    // No call is passed on as an invalid QVariant, not as a valid one that holds a null pointer.
    return app ? app->getOrCreateCallsWindow(callGui ? QVariant::fromValue(callGui) : QVariant()) : nullptr;
}

void Utils::openCallsWindow(QObject *call) {
    checkThread(Q_FUNC_INFO);
    if (!call)
        return;
    if (auto window = getOrCreateCallsWindow(call)) {
        window->show();
        window->raise();
    }
}

bool Utils::copyToClipboard(const QString &text) {
    checkThread(Q_FUNC_INFO);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear(QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Clipboard);
    // Read back after writing: the result tells whether the clipboard now holds text, so copying
    // an empty text gives false.
    const QString copied = clipboard->text(QClipboard::Clipboard);
    if (copied.isEmpty())
        qDebug().noquote() << "[Utils] Clipboard is empty!";
    return !copied.isEmpty();
}

QString Utils::getClipboardText() {
    checkThread(Q_FUNC_INFO);
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

void Utils::setGlobalCursor(Qt::CursorShape cursor) {
    checkThread(Q_FUNC_INFO);
    const QCursor *current = QGuiApplication::overrideCursor();
    // Qt keeps override cursors on a stack and restoreGlobalCursor() pops one entry. The shape
    // already on top is not pushed again: two calls with the same shape need one restore, two
    // calls with different shapes need two.
    if (current && current->shape() == cursor)
        return;
    QGuiApplication::setOverrideCursor(QCursor(cursor));
}

void Utils::restoreGlobalCursor() {
    checkThread(Q_FUNC_INFO);
    QGuiApplication::restoreOverrideCursor();
}

Utils::LinkAction Utils::getLinkAction(const QString &link) {
    // " SIP:bob" is trimmed and still counts as a call. A text without a scheme, such as
    // "example", gives an empty one and ends as Confirm.
    const QString scheme = QUrl(link.trimmed()).scheme().toLower();
    if (scheme == QLatin1String("sip") || scheme == QLatin1String("sips"))
        return LinkAction::Call;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return LinkAction::Open;
    if (scheme == QLatin1String("mention"))
        return LinkAction::Mention;
    return LinkAction::Confirm;
}

bool Utils::openLink(const QString &link, bool confirmed) {
    checkThread(Q_FUNC_INFO);
    switch (getLinkAction(link)) {
    case LinkAction::Call:
        createCall(link.trimmed());
        return true;
    case LinkAction::Open:
        return QDesktopServices::openUrl(QUrl(link.trimmed()));
    case LinkAction::Mention:
        // A mention is not opened here, confirmed or not; false tells the caller so.
        return false;
    case LinkAction::Confirm:
        break;
    }
    // Reached only by Confirm links: without the confirmation nothing opens and the result is
    // false.
    return confirmed && QDesktopServices::openUrl(QUrl(link.trimmed()));
}

void Utils::activateLink(const QString &link, QQuickWindow *window) {
    checkThread(Q_FUNC_INFO);
    if (getLinkAction(link) != LinkAction::Confirm) {
        openLink(link);
        return;
    }
    if (!window)
        window = getMainWindow();
    // The link opens only on the user's yes; a window that cannot ask leaves it closed.
    if (!window) {
        qWarning().noquote() << QStringLiteral("[Utils] no window to confirm the link") << link.trimmed();
        return;
    }
    // The answer arrives after this method has returned, so the lambda holds its own copy of the
    // link. Any answer other than 1 opens nothing.
    auto dialog =
        RequestDialog::create(tr("open_link_confirmation_dialog"), link.trimmed(), window, [link](int answer) {
            if (answer == 1)
                openLink(link, true);
        });
    // The direct call tells at once whether the window has this method. If it has not, nobody has
    // taken the dialog, so it is deleted below.
    if (!QMetaObject::invokeMethod(window, "showConfirmationPopup", Qt::DirectConnection,
                                   Q_ARG(QVariant, QVariant::fromValue<QObject *>(dialog)))) {
        qWarning().noquote() << QStringLiteral("[Utils] no window to confirm the link") << link.trimmed();
        dialog->deleteLater();
    }
}
