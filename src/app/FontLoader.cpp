#include "FontLoader.hpp"

#include <QByteArray>
#include <QDebug>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QResource>

namespace {
const QString InterfaceFontFolder = QStringLiteral(":/data/font/");
// Where the resources keep the interface font, the emoji font and the vector emoji font.
const QStringList FontFolders = {InterfaceFontFolder, ":/data/emoji/font/", ":/data/other/font/"};
// The system's colour emoji, which the emoji picker and the reactions name too.
const QString EmojiFamily = QStringLiteral("Noto Color Emoji");

// A font stored uncompressed in the resources is handed over in place: the font database and the font engine
// then read the program's own mapped bytes instead of each keeping a copy of the file on the heap.
int addApplicationFont(const QString &path) {
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression && resource.data())
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size()));
    return QFontDatabase::addApplicationFont(path);
}
} // namespace

void FontLoader::loadFonts() const {
    qInfo().noquote() << log().arg("Loading Fonts");
    QStringList families;
    for (const auto &folder : FontFolders) {
        const QStringList loaded = addApplicationFonts({folder});
        if (folder == InterfaceFontFolder)
            putEmojiFirst(loaded);
        families << loaded;
    }
    families.removeDuplicates();
    qInfo().noquote() << log().arg("Font families loaded:\n\t") << families.join("\n\t");
}

// Without it an emoji in a text goes through the system's whole fallback list, one font match per family before the
// emoji font (about 15 ms for each new size of text, on the interface's thread and again on the render thread), and a
// symbol that some text font also has shows in black and white.
void FontLoader::putEmojiFirst(const QStringList &interfaceFamilies) {
    for (const auto &family : interfaceFamilies)
        QFont::insertSubstitution(family, EmojiFamily);
}

QStringList FontLoader::addApplicationFonts(const QStringList &folders) {
    QStringList families;
    for (const auto &folder : folders) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // A file Qt cannot load declares no family and is simply left out.
            const int id = addApplicationFont(it.next());
            if (id >= 0)
                families << QFontDatabase::applicationFontFamilies(id);
        }
    }
    families.removeDuplicates();
    return families;
}
