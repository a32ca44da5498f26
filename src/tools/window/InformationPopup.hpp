#pragma once

#include <QString>

class QQuickWindow;

namespace InformationPopup {
// Queued to the window's QML function showInformationPopup; no window: the main window. Any thread.
void show(const QString &title, const QString &description, bool isSuccess, QQuickWindow *window);
} // namespace InformationPopup
