#include "ThumbnailProvider.hpp"

#include "ThumbnailJob.hpp"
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

// How a picture of a given size goes into the box: a long strip covers it and is cut, anything else fits inside.
struct Fit {
    explicit Fit(const QSize &original) {
        const double ratio = double(original.width()) / double(original.height());
        extreme = ratio < MinRatio || ratio > MaxRatio;
        mode = extreme ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;
        size = original.scaled(ThumbnailAsyncImageResponse::Width, ThumbnailAsyncImageResponse::Height, mode);
    }
    bool extreme = false;
    Qt::AspectRatioMode mode = Qt::KeepAspectRatio;
    QSize size;
};

QImage drawn(QSvgRenderer &svg) {
    // Made in the format a texture takes as it is, so that no converted copy is made of it.
    QImage thumbnail(ThumbnailAsyncImageResponse::Width, ThumbnailAsyncImageResponse::Height,
                     QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    svg.setAspectRatioMode(Fit(svg.defaultSize()).mode);
    QPainter painter(&thumbnail);
    svg.render(&painter);
    return thumbnail;
}

QImage upright(const QImage &image, QImageIOHandler::Transformations turn) {
    const QImage mirrored = image.mirrored(turn.testFlag(QImageIOHandler::TransformationMirror),
                                           turn.testFlag(QImageIOHandler::TransformationFlip));
    return turn.testFlag(QImageIOHandler::TransformationRotate90)
               ? mirrored.transformed(QTransform().rotate(90), Qt::FastTransformation)
               : mirrored;
}

// One reader gives the format, the Exif orientation and the picture, so the file is opened once.
QImage reduced(QImageReader &reader) {
    // Phones mark their photos' orientation in Exif; another format's stored turn is left as it is.
    const bool jpeg = reader.format() == "jpeg";
    const QImageIOHandler::Transformations turn =
        jpeg ? reader.transformation() : QImageIOHandler::Transformations(QImageIOHandler::TransformationNone);
    const QSize stored = reader.size();
    // The JPEG decoder reduces by eighths as it decodes, to the least size not smaller than the one asked, and
    // scales smoothly the rest: the full picture is never held, and scaling starts from a few times the thumbnail.
    if (jpeg && stored.isValid()) {
        const QSize wanted = Fit(stored).size;
        if (wanted.width() < stored.width())
            reader.setScaledSize(wanted);
    }
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return {};
    const Fit fit(reader.scaledSize().isValid() ? stored : decoded.size());
    // Scaled in the decoded format: scaling converts only what it cannot read as it is, and only once.
    QImage thumbnail = decoded.scaled(fit.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (fit.extreme)
        thumbnail = thumbnail.copy(0, 0, ThumbnailAsyncImageResponse::Width, ThumbnailAsyncImageResponse::Height);
    if (thumbnail.hasAlphaChannel()) {
        // Transparent areas turn white; painted at the thumbnail's size rather than the picture's.
        QImage canvas(thumbnail.size(), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter(&canvas).drawImage(0, 0, thumbnail);
        thumbnail = canvas;
    } else if (thumbnail.format() != QImage::Format_RGB32) {
        thumbnail = thumbnail.convertToFormat(QImage::Format_RGB32);
    }
    return upright(thumbnail, turn);
}
} // namespace

ThumbnailAsyncImageResponse::ThumbnailAsyncImageResponse(const QString &id) : mPath(id) {
    auto job = new ThumbnailJob(id, mCancelled);
    connect(job, &ThumbnailJob::done, this, [this](const QImage &image) {
        mImage = image;
        emit finished();
    });
    ThumbnailJob::pool().start(job);
}

void ThumbnailAsyncImageResponse::cancel() {
    *mCancelled = true;
}

QImage ThumbnailAsyncImageResponse::thumbnailOf(const QString &path) {
    // Files of the encrypted store would be exported to a plain copy here; the store is not active.
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    if (reader.format() == "svg") {
        QSvgRenderer svg(path);
        if (svg.isValid() && !svg.defaultSize().isEmpty())
            return drawn(svg);
    }
    const QImage thumbnail = reduced(reader);
    if (!thumbnail.isNull())
        return thumbnail;
    // A file whose name tells another format than its content holds.
    QImageReader byContent(path);
    byContent.setDecideFormatFromContent(true);
    return reduced(byContent);
}

QQuickTextureFactory *ThumbnailAsyncImageResponse::textureFactory() const {
    return mImage.isNull() ? nullptr : new ThumbnailTextureFactory(mPath, mImage);
}

QString ThumbnailAsyncImageResponse::errorString() const {
    return mImage.isNull() ? QStringLiteral("No thumbnail can be made of %1").arg(mPath) : QString();
}

ThumbnailProvider::ThumbnailProvider() {
    ThumbnailJob::pool();
}

QQuickImageResponse *ThumbnailProvider::requestImageResponse(const QString &id, const QSize &) {
    // The image view hands the path still percent-encoded where decoding would change the URL ("%25", "%23").
    return new ThumbnailAsyncImageResponse(QUrl::fromPercentEncoding(id.toUtf8()));
}
