#include "FontLoader.hpp"

#include <QByteArray>
#include <QDebug>
#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>

namespace {
// Where the resources keep the interface font, the emoji font and the vector emoji font.
const QStringList FontFolders = {":/data/font/", ":/data/emoji/font/", ":/data/other/font/"};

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
    qInfo().noquote() << log().arg("Font families loaded:\n\t") << addApplicationFonts(FontFolders).join("\n\t");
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
