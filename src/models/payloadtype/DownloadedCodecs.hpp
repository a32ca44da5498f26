#pragma once

#include <QString>

// The codec libraries downloaded into the codecs folder. SDK thread.
namespace DownloadedCodecs {
QString librarySuffix();
// Remembers the SHA-256 of a library just installed from a checked download, beside it in a hidden file; false when
// it cannot be written. Any thread.
bool trust(const QString &libraryPath);
// The library is still the file that was installed: a library changed or put there by hand is never loaded.
bool isIntact(const QString &libraryPath);
// Puts each library downloaded as "<name>.in" in the place of the one it replaces.
void update();
// Loads every library of the folder, then has the engine look for the codecs they bring.
void loadAll();
} // namespace DownloadedCodecs
