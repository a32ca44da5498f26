#include "TintedImageProvider.hpp"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QQuickImageProvider>
#include <QQuickTextureFactory>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <memory>

const QString TintedImageProvider::ProviderId = QStringLiteral("tinted");

namespace {
// Image.PreserveAspectFit and Image.PreserveAspectCrop.
constexpr int PreserveAspectFit = 1;
constexpr int PreserveAspectCrop = 2;
} // namespace

TintedImageResponse::TintedImageResponse(QImage image, const QString &error) : mImage(std::move(image)), mError(error) {
    emit finished();
}

QQuickTextureFactory *TintedImageResponse::textureFactory() const {
    return QQuickTextureFactory::textureFactoryForImage(mImage);
}

QString TintedImageResponse::errorString() const {
    return mError;
}

TintedImageProvider::TintedImageProvider(QQmlEngine *engine) : mEngine(engine) {}

QQuickImageResponse *TintedImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize) {
    const auto colorEnd = id.indexOf(QLatin1Char('/'));
    const auto modeEnd = colorEnd < 0 ? -1 : id.indexOf(QLatin1Char('/'), colorEnd + 1);
    const QColor color = QColor::fromString(QLatin1Char('#') + id.left(colorEnd));
    bool modeRead = false;
    const int fillMode = QStringView(id).mid(colorEnd + 1, modeEnd - colorEnd - 1).toInt(&modeRead);
    if (modeEnd < 0 || !color.isValid() || !modeRead)
        return new TintedImageResponse({}, QStringLiteral("Not a tinted picture: `%1`.").arg(id));
    const QUrl source(QUrl::fromPercentEncoding(id.mid(modeEnd + 1).toUtf8()));
    QString error;
    const QImage image = read(source, requestedSize, fillMode, &error);
    // A provider's empty picture without an error stays so: the view then shows nothing, as it would untinted.
    return new TintedImageResponse(image.isNull() ? image : tint(image, color), error);
}

QImage TintedImageProvider::tint(const QImage &image, const QColor &color) {
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const float red = color.redF(), green = color.greenF(), blue = color.blueF(), strength = color.alphaF();
    // As the renderer would blend it, in single-precision floats, so the tinted picture shows exactly as a tint
    // drawn over the picture on the graphics card would.
    const auto channel = [strength](quint32 own, float alpha, float tintChannel) {
        const float ownF = (static_cast<float>(own) / 255.0f) / std::max(alpha, 1.0f / 256.0f);
        const float mixed = ownF * (1.0f - strength) + tintChannel * strength;
        return static_cast<quint32>(std::lround(std::clamp(mixed * alpha, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < tinted.height(); ++y) {
        auto line = reinterpret_cast<QRgb *>(tinted.scanLine(y));
        for (int x = 0; x < tinted.width(); ++x) {
            const QRgb pixel = line[x];
            const quint32 alpha8 = qAlpha(pixel);
            const float alpha = static_cast<float>(alpha8) / 255.0f;
            line[x] = qRgba(channel(qRed(pixel), alpha, red), channel(qGreen(pixel), alpha, green),
                            channel(qBlue(pixel), alpha, blue), alpha8);
        }
    }
    return tinted;
}

QSize TintedImageProvider::readSize(const QSize &originalSize, const QSize &requestedSize, bool scalable,
                                    int fillMode) {
    const bool noRequest = requestedSize.width() <= 0 && requestedSize.height() <= 0;
    if ((noRequest && !scalable) || originalSize.isEmpty())
        return {};
    if (noRequest) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return originalSize * (screen ? screen->devicePixelRatio() : 1.0);
    }
    // Kept proportions are read to cover the requested size, fit or cropped alike; the item scales them down.
    const bool keepAspect = fillMode == PreserveAspectCrop || fillMode == PreserveAspectFit;
    if (!keepAspect && scalable && !requestedSize.isEmpty())
        return requestedSize;
    qreal ratio = 0;
    if (requestedSize.width() > 0 && (keepAspect || scalable || requestedSize.width() < originalSize.width()))
        ratio = qreal(requestedSize.width()) / originalSize.width();
    if (requestedSize.height() > 0 && (keepAspect || scalable || requestedSize.height() < originalSize.height())) {
        const qreal heightRatio = qreal(requestedSize.height()) / originalSize.height();
        if (ratio == 0 || (keepAspect ? heightRatio > ratio : heightRatio < ratio))
            ratio = heightRatio;
    }
    if (ratio <= 0)
        return {};
    return {qRound(originalSize.width() * ratio), qRound(originalSize.height() * ratio)};
}

QImage TintedImageProvider::read(const QUrl &source, const QSize &requestedSize, int fillMode, QString *error) const {
    if (source.scheme() == QLatin1String("image"))
        return readFromProvider(source, requestedSize, error);
    QString path;
    if (source.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + source.path();
    else if (source.isLocalFile())
        path = source.toLocalFile();
    else {
        *error = QStringLiteral("Only local pictures are tinted: `%1`.").arg(source.toString());
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot open `%1`.").arg(path);
        return {};
    }
    QImageReader reader(&file);
    const QByteArray format = reader.format();
    const QSize size =
        readSize(reader.size(), requestedSize, format == "svg" || format == "svgz" || format == "pdf", fillMode);
    if (size.isValid())
        reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        *error = reader.errorString();
    return image;
}

// The pictures of providers that answer off the interface's thread: this program's asynchronous providers make their
// pictures in full when asked, so the answer is there at once.
QImage TintedImageProvider::readFromProvider(const QUrl &source, const QSize &requestedSize, QString *error) const {
    auto provider = mEngine ? mEngine->imageProvider(source.host()) : nullptr;
    // As the Image item gives it to the provider.
    const QString id = source.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
    QSize size;
    if (provider && provider->imageType() == QQmlImageProviderBase::ImageResponse) {
        std::unique_ptr<QQuickImageResponse> response(
            static_cast<QQuickAsyncImageProvider *>(provider)->requestImageResponse(id, requestedSize));
        *error = response->errorString();
        std::unique_ptr<QQuickTextureFactory> factory(error->isEmpty() ? response->textureFactory() : nullptr);
        return factory ? factory->image() : QImage();
    }
    if (provider && provider->imageType() == QQmlImageProviderBase::Image &&
        provider->flags().testFlag(QQmlImageProviderBase::ForceAsynchronousImageLoading))
        return static_cast<QQuickImageProvider *>(provider)->requestImage(id, &size, requestedSize);
    *error = QStringLiteral("No provider that answers off the interface's thread for `%1`.").arg(source.toString());
    return {};
}
