#include "WindowProvider.hpp"

#include "ScreenProvider.hpp"
#include "tools/DesktopTools.hpp"

const QString WindowProvider::ProviderId = QStringLiteral("window");

WindowProvider::WindowProvider()
    : QQuickImageProvider(QQmlImageProviderBase::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading) {}

QImage WindowProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
    if (requestedSize.isNull())
        return ScreenProvider::placeholder(size);
    const qint64 windowId = id.toLongLong();
    if (windowId <= 0)
        return ScreenProvider::placeholder(size);
    QImage image = DesktopTools::captureWindow(quint64(windowId));
    if (requestedSize.isValid() && !image.isNull())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    if (size)
        *size = image.size();
    return image;
}
