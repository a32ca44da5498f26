#include "FileKinds.hpp"

#include "models/setting/SettingsModel.hpp"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>

namespace {
// An existing file is known by its content first: a PDF named .txt is a PDF. Content that says no more than
// "some bytes" or "some text" leaves the decision to the name.
QString mimeName(const QString &path, QMimeDatabase::MatchMode mode) {
    QMimeDatabase database;
    if (mode == QMimeDatabase::MatchDefault && QFileInfo(path).isFile()) {
        const QMimeType byContent = database.mimeTypeForFile(path, QMimeDatabase::MatchContent);
        const QString name = byContent.name();
        if (!byContent.isDefault() && name != QLatin1String("text/plain") &&
            name != QLatin1String("application/x-zerosize"))
            return name;
    }
    return database.mimeTypeForFile(path, mode).name();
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
    if (QFileInfo::exists(path) && !filesAreEncrypted()) {
        if (!mimeNameContains(path, QLatin1String("image/")))
            return false;
        QImageReader reader(path);
        return reader.canRead() && reader.imageCount() == 1;
    }
    // Not downloaded yet, or not readable in clear: the name decides.
    return mimeNameContains(path, QLatin1String("image/"), QMimeDatabase::MatchExtension);
}

bool isAnimatedImage(const QString &path) {
    if (path.isEmpty() || !QFileInfo::exists(path) || !mimeNameContains(path, QLatin1String("image/")))
        return false;
    QImageReader reader(path);
    return reader.canRead() && reader.supportsAnimation() && reader.imageCount() > 1;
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
