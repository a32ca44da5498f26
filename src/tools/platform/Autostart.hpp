#pragma once

#include <QString>

// The user's autostart entry on this desktop: an XDG autostart file that starts the program at log-in.
// The entry counts as on while the file exists. A program that runs from its installation starts with its
// installed desktop entry, so the menu and log-in launch it alike.
namespace Autostart {
// $XDG_CONFIG_HOME/autostart/quilbex7.desktop.
QString filePath();
bool isEnabled();
// Writes the entry starting executable, or removes it; false when the file could not be written or removed.
bool setEnabled(bool enabled, const QString &executable);
// The desktop entry installed with executable (share/applications/quilbex7.desktop of its prefix), or an empty
// string when executable does not run from an installation.
QString installedEntryPath(const QString &executable);
// The Exec value that runs executable with no argument, quoted as desktop entries want it.
QString execValue(const QString &executable);
} // namespace Autostart
