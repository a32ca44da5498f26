#pragma once

#include <QString>

class QFile;

// Names that come from elsewhere (a URL, an archive, a sender) and the files made from them: a name keeps only
// its last path component without control characters, and a file is created new, never through a link, and
// only directly inside the folder it is meant for.
class SafeFile {
public:
    static constexpr int MaxNameBytes = 255;
    // What follows a name's last dot counts as its extension up to this length; longer, it is only more name.
    static constexpr int MaxExtensionBytes = 32;

    // The last component (after '/' or '\'), control characters and bidirectional marks removed, cut to
    // MaxNameBytes bytes of UTF-8 at the end of its stem, so that its extension stays; "", "." and ".." become
    // "file".
    static QString sanitizeName(const QString &name);
    // True when path names an entry whose canonical parent is the canonical folder.
    static bool isDirectlyIn(const QString &path, const QString &folder);
    // Creates path, which must not exist (not even as a dangling link), user read/write only, and opens file on
    // it for writing. errorText says why it failed.
    static bool createExclusive(const QString &path, QFile &file, QString *errorText = nullptr);
};
