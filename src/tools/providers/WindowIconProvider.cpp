#include "WindowIconProvider.hpp"

#include "ScreenProvider.hpp"
#include "tools/DesktopTools.hpp"

const QString WindowIconProvider::ProviderId = QStringLiteral("window_icon");

WindowIconProvider::WindowIconProvider()
    : QQuickImageProvider(QQmlImageProviderBase::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading) {}

QImage WindowIconProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
    if (requestedSize.isNull())
        return ScreenProvider::placeholder(size);
    const qint64 windowId = id.toLongLong();
    if (windowId <= 0)
        return ScreenProvider::placeholder(size);
    QImage image = DesktopTools::getWindowIcon(quint64(windowId));
    if (requestedSize.isValid() && !image.isNull())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (size)
        *size = image.size();
    return image;
}
