#include "ResourceImageResponse.hpp"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

ResourceImageResponse::ResourceImageResponse(const QString &folder, const QString &id, const QSize &requestedSize,
                                             const char *logName, const QString &fallback)
    : mPath(folder + id), mLogName(logName) {
    mImage = load(requestedSize);
    if (mImage.isNull())
        mImage = QImage(fallback);
    emit finished();
}

QQuickTextureFactory *ResourceImageResponse::textureFactory() const {
    return QQuickTextureFactory::textureFactoryForImage(mImage);
}

QImage ResourceImageResponse::load(const QSize &requestedSize) const {
    if (!QFile::exists(mPath)) {
        qDebug().noquote() << QStringLiteral("[%1] File doesn't exist: `%2`.").arg(mLogName, mPath);
        return {};
    }
    QFile file(mPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("[%1] Unable to open file: `%2`.").arg(mLogName, mPath);
        return {};
    }
    // Case matters: an upper-case "SVG" goes to the image reader at its natural size.
    if (QFileInfo(mPath).suffix() == QLatin1String("svg"))
        return renderSvg(requestedSize);
    return QImage(mPath);
}

QImage ResourceImageResponse::renderSvg(const QSize &requestedSize) const {
    QSvgRenderer renderer(mPath);
    if (!renderer.isValid()) {
        qWarning().noquote() << QStringLiteral("Invalid svg file: `%1`.").arg(mPath);
        return QImage(mPath);
    }
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QSize size = requestedSize;
    if (size.isEmpty()) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
        const QSize svgSize = renderer.defaultSize();
        size = QSize(qRound(svgSize.width() * ratio), qRound(svgSize.height() * ratio));
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        qWarning().noquote() << QStringLiteral("Unable to create image from path: `%1`.").arg(mPath);
        return QImage(mPath);
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}
