#include "FontLoader.hpp"

#include <QByteArray>
#include <QDebug>
#include <QDirIterator>
#include <QFont>
#include <QFontDatabase>
#include <QResource>

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
const QString InterfaceFontFolder = QStringLiteral(":/data/font/");
// Where the resources keep the interface font, the emoji font and the vector emoji font.
const QStringList FontFolders = {InterfaceFontFolder, ":/data/emoji/font/", ":/data/other/font/"};
// The system's colour emoji, which the emoji picker and the reactions name too.
const QString EmojiFamily = QStringLiteral("Noto Color Emoji");

struct ByteRange {
    quintptr begin = 0;
    quintptr end = 0;
};

// Whether the bytes lie in a read-only segment of a loaded binary: pages there are the file's, never written.
bool inReadOnlySegment(const ByteRange &range) {
    auto visit = [](dl_phdr_info *info, size_t, void *data) {
        const auto *wanted = static_cast<const ByteRange *>(data);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
            const auto &segment = info->dlpi_phdr[i];
            const quintptr start = info->dlpi_addr + segment.p_vaddr;
            if (segment.p_type == PT_LOAD && !(segment.p_flags & PF_W) && wanted->begin >= start &&
                wanted->end <= start + segment.p_memsz)
                return 1;
        }
        return 0;
    };
    return ::dl_iterate_phdr(visit, const_cast<ByteRange *>(&range)) != 0;
}

// Registering a font reads its names, character map and glyph index, about 190 KiB of each file, which would stay
// mapped into the process for the whole run, the faces never drawn included. Those pages are let go of: the font
// engine maps back, from the file's cached pages, those it reads to draw. Only a binary's read-only bytes are let go
// of, as other memory would lose its content.
void releaseReadPages(const uchar *data, qint64 size) {
    const auto page = static_cast<quintptr>(::sysconf(_SC_PAGESIZE));
    const auto address = reinterpret_cast<quintptr>(data);
    const ByteRange whole{address, address + static_cast<quintptr>(size)};
    const ByteRange pages{(whole.begin + page - 1) & ~(page - 1), whole.end & ~(page - 1)};
    if (pages.end > pages.begin && inReadOnlySegment(whole))
        ::madvise(reinterpret_cast<void *>(pages.begin), pages.end - pages.begin, MADV_DONTNEED);
}

// A font stored uncompressed in the resources is handed over in place: the font database and the font engine
// then read the program's own mapped bytes instead of each keeping a copy of the file on the heap.
int addApplicationFont(const QString &path) {
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression || !resource.data())
        return QFontDatabase::addApplicationFont(path);
    const int id = QFontDatabase::addApplicationFontFromData(
        QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size()));
    releaseReadPages(resource.data(), resource.size());
    return id;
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
