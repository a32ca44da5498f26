/*
 * Captures the screen whose index is the id, shrinks or enlarges the capture to fit the requested
 * size and reports the size it ends with. Requests that name no existing screen, or ask for 0 x 0,
 * get the gray placeholder instead.
 */
#include "ScreenProvider.hpp"

#include <QColor>
#include <QDebug>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

const QString ScreenProvider::ProviderId = QStringLiteral("screen");

ScreenProvider::ScreenProvider()
    : QQuickImageProvider(QQmlImageProviderBase::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading) {}

QImage ScreenProvider::placeholder(QSize *size) {
    QImage image(10, 10, QImage::Format_Indexed8);
    // An indexed picture shows only the colours of its table.
    image.setColorTable({QColor(Qt::gray).rgb()});
    image.fill(Qt::gray);
    if (size)
        *size = image.size();
    return image;
}

QImage ScreenProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize) {
    // Null means exactly 0 x 0. An unset QSize is -1 x -1, which passes this test and gets the
    // capture unscaled.
    if (requestedSize.isNull())
        return placeholder(size);
    const int index = id.toInt(); // a text that is no number is the first screen
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.size())
        return placeholder(size);
    QScreen *screen = screens[index];
    const QRect geometry = screen->geometry();
    QPixmap capture = screen->grabWindow(0, 0, 0, geometry.width(), geometry.height());
    // The proportions are kept, so the result may be smaller than asked: 1920 x 1080 into 200 x
    // 200 gives 200 x 112. A failed grab stays null.
    if (requestedSize.isValid() && requestedSize.width() > 0 && requestedSize.height() > 0 && !capture.isNull())
        capture = capture.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    if (size)
        *size = capture.size();
    qDebug().nospace() << "Screen(" << index << ") = " << geometry << " VG:" << screen->virtualGeometry() << " / "
                       << screen->size() << " VS:" << screen->virtualSize()
                       << " DeviceRatio: " << screen->devicePixelRatio() << ", " << capture.size() << " / "
                       << requestedSize;
    return capture.toImage();
}
