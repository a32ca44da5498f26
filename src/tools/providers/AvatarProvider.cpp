#include "AvatarProvider.hpp"

#include "Paths.hpp"

#include <QDir>
#include <QImageReader>

const QString AvatarProvider::ProviderId = QStringLiteral("avatar");

AvatarProvider::AvatarProvider(const QString &avatarsFolder)
    : QQuickImageProvider(QQmlImageProviderBase::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading),
      mAvatarsFolder(avatarsFolder.isEmpty() ? Paths::getAvatarsDirPath() : QDir::toNativeSeparators(avatarsFolder)) {
    if (!mAvatarsFolder.endsWith(QDir::separator()))
        mAvatarsFolder += QDir::separator();
}

bool AvatarProvider::isPlainFileName(const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QImage AvatarProvider::requestImage(const QString &id, QSize *size, const QSize &) {
    QImage image;
    if (isPlainFileName(id)) {
        QImageReader reader(mAvatarsFolder + id);
        image = reader.read();
    }
    if (size)
        *size = image.size();
    return image;
}
