#include "FileKinds.hpp"

#include "models/setting/SettingsModel.hpp"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>

namespace {
// What an existing file's content says it is. Bubbles ask it of their files several times each, while a
// conversation opens: the answer is kept per path until the file's size or time changes.
struct Sniffed {
    qint64 size = -1;
    QDateTime modified;
    QString mimeName;
    bool readable = false;
    bool animated = false;
    int frames = 0;
};

// A file is known by its content first: a PDF named .txt is a PDF. Content that says no more than "some bytes" or
// "some text" leaves the decision to the name.
QString mimeNameOfFile(const QString &path) {
    QMimeDatabase database;
    const QMimeType byContent = database.mimeTypeForFile(path, QMimeDatabase::MatchContent);
    const QString name = byContent.name();
    if (!byContent.isDefault() && name != QLatin1String("text/plain") &&
        name != QLatin1String("application/x-zerosize"))
        return name;
    return database.mimeTypeForFile(path, QMimeDatabase::MatchDefault).name();
}

// Each thread keeps its own answers (views ask in the GUI thread, contents are made in the SDK thread).
Sniffed sniffed(const QFileInfo &file) {
    constexpr int Kept = 512;
    thread_local QCache<QString, Sniffed> known(Kept);
    const QString path = file.filePath();
    const qint64 size = file.size();
    const QDateTime modified = file.lastModified();
    if (const Sniffed *entry = known.object(path); entry && entry->size == size && entry->modified == modified)
        return *entry;
    Sniffed entry{size, modified, mimeNameOfFile(path)};
    if (entry.mimeName.contains(QLatin1String("image/"))) {
        QImageReader reader(path);
        entry.readable = reader.canRead();
        entry.animated = reader.supportsAnimation();
        entry.frames = entry.readable ? reader.imageCount() : 0;
    }
    known.insert(path, new Sniffed(entry));
    return entry;
}

QString mimeName(const QString &path, QMimeDatabase::MatchMode mode) {
    if (mode == QMimeDatabase::MatchDefault) {
        const QFileInfo file(path);
        if (file.isFile())
            return sniffed(file).mimeName;
    }
    return QMimeDatabase().mimeTypeForFile(path, mode).name();
}

bool mimeNameContains(const QString &path, QLatin1String text,
                      QMimeDatabase::MatchMode mode = QMimeDatabase::MatchDefault) {
    return mimeName(path, mode).contains(text);
}

bool filesAreEncrypted() {
    auto settings = SettingsModel::getInstance();
    return settings && settings->getVfsEncryptionActive();
}
} // namespace

namespace FileKinds {

bool isImage(const QString &path) {
    if (path.isEmpty())
        return false;
    if (const QFileInfo file(path); file.exists() && !filesAreEncrypted()) {
        if (!file.isFile())
            return false;
        const Sniffed content = sniffed(file);
        return content.mimeName.contains(QLatin1String("image/")) && content.readable && content.frames == 1;
    }
    // Not downloaded yet, or not readable in clear: the name decides.
    return mimeNameContains(path, QLatin1String("image/"), QMimeDatabase::MatchExtension);
}

bool isAnimatedImage(const QString &path) {
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    const Sniffed content = sniffed(file);
    return content.mimeName.contains(QLatin1String("image/")) && content.readable && content.animated &&
           content.frames > 1;
}

bool isVideo(const QString &path) {
    return !path.isEmpty() && mimeNameContains(path, QLatin1String("video/"));
}

bool isPdf(const QString &path) {
    return !path.isEmpty() && mimeNameContains(path, QLatin1String("application/pdf"));
}

bool isText(const QString &path) {
    return !path.isEmpty() && mimeNameContains(path, QLatin1String("text"));
}

bool canHaveThumbnail(const QString &path) {
    return !path.isEmpty() && (isImage(path) || isAnimatedImage(path) || isVideo(path));
}

QUrl thumbnailUrl(const QString &path) {
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(QStringLiteral("thumbnail"));
    url.setPath(QLatin1Char('/') + path, QUrl::DecodedMode);
    return url;
}

QImage image(const QString &pUri) {
    const bool formatFromName = !QImage(pUri).isNull();
    QImageReader reader(pUri);
    reader.setAutoTransform(true);
    if (!formatFromName)
        reader.setDecideFormatFromContent(true);
    return reader.read();
}

} // namespace FileKinds
