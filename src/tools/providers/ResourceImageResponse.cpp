/*
 * The constructor does all the loading and then emits finished(). It leaves either a size in
 * mSvgSize, for an SVG to be drawn later from its path, or a picture in mImage. textureFactory()
 * and image() choose between the two by whether mSvgSize is empty.
 */
#include "ResourceImageResponse.hpp"

#include "SvgTextureFactory.hpp"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSvgRenderer>

ResourceImageResponse::ResourceImageResponse(const QString &folder, const QString &id, const QSize &requestedSize,
                                             const char *logName, const QString &fallback)
    : mPath(folder + id), mLogName(logName) {
    load(requestedSize);
    // An SVG that can be drawn leaves mImage null too, so both must be checked before the fallback
    // is taken.
    if (mImage.isNull() && mSvgSize.isEmpty())
        mImage = QImage(fallback);
    emit finished();
}

QQuickTextureFactory *ResourceImageResponse::textureFactory() const {
    if (!mSvgSize.isEmpty())
        return new SvgTextureFactory(mPath, mSvgSize);
    return QQuickTextureFactory::textureFactoryForImage(mImage);
}

QImage ResourceImageResponse::image() const {
    // For an SVG each call parses and draws the file again.
    return mSvgSize.isEmpty() ? mImage : SvgTextureFactory::draw(mPath, mSvgSize);
}

void ResourceImageResponse::load(const QSize &requestedSize) {
    if (!QFile::exists(mPath)) {
        qDebug().noquote() << QStringLiteral("[%1] File doesn't exist: `%2`.").arg(mLogName, mPath);
        return;
    }
    // Opened only to log an unreadable file; the readers below open the path themselves.
    QFile file(mPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << QStringLiteral("[%1] Unable to open file: `%2`.").arg(mLogName, mPath);
        return;
    }
    // Case matters: an upper-case "SVG" goes to the image reader at its natural size.
    if (QFileInfo(mPath).suffix() == QLatin1String("svg"))
        sizeSvg(requestedSize);
    else
        mImage = QImage(mPath);
}

void ResourceImageResponse::sizeSvg(const QSize &requestedSize) {
    QSvgRenderer renderer(mPath);
    if (!renderer.isValid()) {
        qWarning().noquote() << QStringLiteral("Invalid svg file: `%1`.").arg(mPath);
        mImage = QImage(mPath);
        return;
    }
    QSize size = requestedSize;
    // One missing dimension is enough to drop the request: 40 x 0 takes the file's default size
    // times the screen's ratio, so 24 x 24 at 1.5 becomes 36 x 36.
    if (size.isEmpty()) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
        const QSize svgSize = renderer.defaultSize();
        size = QSize(qRound(svgSize.width() * ratio), qRound(svgSize.height() * ratio));
    }
    if (size.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Unable to create image from path: `%1`.").arg(mPath);
        mImage = QImage(mPath);
        return;
    }
    mSvgSize = size;
}
