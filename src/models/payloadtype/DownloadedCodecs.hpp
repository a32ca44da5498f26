#pragma once

#include <QString>

// The codec libraries downloaded into the codecs folder. SDK thread.
namespace DownloadedCodecs {
QString librarySuffix();
// Puts each library downloaded as "<name>.in" in the place of the one it replaces.
void update();
// Loads every library of the folder, then has the engine look for the codecs they bring.
void loadAll();
} // namespace DownloadedCodecs
