#pragma once

#include <QString>

class QQuickWindow;

// What a click on a link of a text does.
namespace Links {
// Numbered as the enumeration QML sees.
enum class Action { Call = 0, Open = 1, Mention = 2, Confirm = 3 };
// Only sip, sips, http, https and mailto act at once; a mention goes to its handler; any other scheme, a link
// without one, or a link with marks that reorder its text first asks the user.
Action action(const QString &link);
// Calls or opens the link when its scheme allows it, or when the user has confirmed it; a mention opens the page of
// the contact it names. False when nothing was done: the link needs a confirmation first. GUI thread.
bool open(const QString &link, bool confirmed);
// Opens the link, first asking in window (the main window when none) when its scheme needs a confirmation. GUI thread.
void activate(const QString &link, QQuickWindow *window);
} // namespace Links
