#include "ThumbnailProvider.hpp"

#include "ThumbnailTextureFactory.hpp"

#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>
#include <QUrl>

const QString ThumbnailProvider::ProviderId = QStringLiteral("thumbnail");

namespace {
constexpr double MinRatio = 0.2;
constexpr double MaxRatio = 5.0;
} // namespace

ThumbnailAsyncImageResponse::ThumbnailAsyncImageResponse(const QString &id) : mImage(thumbnailOf(id)), mPath(id) {
    emit finished();
}

QImage ThumbnailAsyncImageResponse::thumbnailOf(const QString &path) {
    // Files of the encrypted store would be exported to a plain copy here; the store is not active.
    if (!QFileInfo(path).isFile())
        return {};
    QImage original(path);
    if (original.isNull()) {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        const QByteArray format = reader.format();
        if (!format.isEmpty())
            original = QImage(path, format.constData());
    }
    return original.isNull() ? QImage() : createThumbnail(path, original);
}

QQuickTextureFactory *ThumbnailAsyncImageResponse::textureFactory() const {
    return mImage.isNull() ? nullptr : new ThumbnailTextureFactory(mPath, mImage);
}

QString ThumbnailAsyncImageResponse::errorString() const {
    return mImage.isNull() ? QStringLiteral("No thumbnail can be made of %1").arg(mPath) : QString();
}

int ThumbnailAsyncImageResponse::exifOrientation(const QString &path) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (reader.format() != "jpeg")
        return 0;
    // The reader gives the Exif orientation as a transformation; map it back to the tag's value.
    switch (reader.transformation()) {
    case QImageIOHandler::TransformationNone:
        return 1;
    case QImageIOHandler::TransformationMirror:
        return 2;
    case QImageIOHandler::TransformationRotate180:
        return 3;
    case QImageIOHandler::TransformationFlip:
        return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 5;
    case QImageIOHandler::TransformationRotate90:
        return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 7;
    case QImageIOHandler::TransformationRotate270:
        return 8;
    }
    return 0;
}

QImage ThumbnailAsyncImageResponse::createThumbnail(const QString &path, QImage originalImage) {
    const int orientation = exifOrientation(path);
    const double ratio = double(originalImage.width()) / double(originalImage.height());
    const bool extreme = ratio < MinRatio || ratio > MaxRatio;
    const Qt::AspectRatioMode mode = extreme ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;

    QImage thumbnail;
    QImageReader reader(path);
    QSvgRenderer svg;
    // Made in the formats a texture takes as they are, so that no converted copy is made of them.
    if (reader.format() == "svg" && svg.load(path) && svg.isValid()) {
        thumbnail = QImage(Width, Height, QImage::Format_ARGB32_Premultiplied);
        thumbnail.fill(Qt::transparent);
        svg.setAspectRatioMode(mode);
        QPainter painter(&thumbnail);
        svg.render(&painter);
    } else {
        // Transparent areas turn white. An opaque picture is its own canvas: painting it onto one first would copy
        // the whole decoded picture twice more.
        QImage canvas;
        if (originalImage.hasAlphaChannel()) {
            canvas = QImage(originalImage.size(), QImage::Format_RGB32);
            canvas.fill(Qt::white);
            QPainter(&canvas).drawImage(0, 0, originalImage);
        } else {
            canvas = originalImage.convertToFormat(QImage::Format_RGB32);
        }
        thumbnail = canvas.scaled(Width, Height, mode, Qt::SmoothTransformation);
        if (extreme)
            thumbnail = thumbnail.copy(0, 0, Width, Height);
    }

    if (orientation != 0) {
        QTransform turn;
        if (orientation == 3 || orientation == 4)
            turn.rotate(180);
        else if (orientation == 5 || orientation == 6)
            turn.rotate(90);
        else if (orientation == 7 || orientation == 8)
            turn.rotate(-90);
        if (!turn.isIdentity())
            thumbnail = thumbnail.transformed(turn, Qt::FastTransformation);
        if (orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7)
            thumbnail = thumbnail.mirrored(true, false);
    }
    return thumbnail;
}

QQuickImageResponse *ThumbnailProvider::requestImageResponse(const QString &id, const QSize &) {
    // The image view hands the path still percent-encoded where decoding would change the URL ("%25", "%23").
    return new ThumbnailAsyncImageResponse(QUrl::fromPercentEncoding(id.toUtf8()));
}
