/*
 * Serves one avatar file per request: the name is checked by AvatarFiles, joined to the folder
 * fixed at construction and read on Qt's image loading thread. The requested size is ignored, so
 * the picture keeps its own.
 */
#include "AvatarProvider.hpp"

#include "Paths.hpp"
#include "models/account/AvatarFiles.hpp"

#include <QDir>
#include <QImageReader>

const QString AvatarProvider::ProviderId = QString::fromLatin1(AvatarFiles::ProviderId);

AvatarProvider::AvatarProvider(const QString &avatarsFolder)
    : QQuickImageProvider(QQmlImageProviderBase::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading),
      mAvatarsFolder(avatarsFolder.isEmpty() ? Paths::getAvatarsDirPath() : QDir::toNativeSeparators(avatarsFolder)) {
    // requestImage() joins folder and name directly, so the separator must be there.
    if (!mAvatarsFolder.endsWith(QDir::separator()))
        mAvatarsFolder += QDir::separator();
}

QImage AvatarProvider::requestImage(const QString &id, QSize *size, const QSize &) {
    QImage image;
    if (AvatarFiles::isPlainFileName(id)) {
        QImageReader reader(mAvatarsFolder + id);
        image = reader.read();
    }
    // A refused name or unreadable file reports 0 x 0 with the null image.
    if (size)
        *size = image.size();
    return image;
}
