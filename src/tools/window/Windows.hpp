#pragma once

#include <QObject>
#include <QString>

class QQuickWindow;

// The program's windows, the clipboard and the cursor. GUI thread.
namespace Windows {
// Shown as it was left (maximized or full screen stays so), raised and activated.
void smartShow(QQuickWindow *window);
QQuickWindow *mainWindow();
QQuickWindow *lastActiveWindow();
void setLastActiveWindow(QQuickWindow *window);
// The one calls window, created hidden on first use; a call given becomes its "call".
QQuickWindow *getOrCreateCallsWindow(QObject *callGui);
void openCallsWindow(QObject *call);
void closeCallsWindow();
// True when the clipboard holds a text afterwards.
bool copyToClipboard(const QString &text);
QString clipboardText();
// Pushes a cursor only when the one on top has another shape; restoreGlobalCursor pops one.
void setGlobalCursor(Qt::CursorShape cursor);
void restoreGlobalCursor();
} // namespace Windows
