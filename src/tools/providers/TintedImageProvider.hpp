#pragma once

#include <QColor>
#include <QImage>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QUrl>

// A picture as its source gives it, then drawn in one colour with its shape and transparency kept. Made in full by
// the constructor; a picture that cannot be had finishes with its source's error, so the view shows nothing.
class TintedImageResponse : public QQuickImageResponse {
public:
    TintedImageResponse(QImage image, const QString &error);

    QQuickTextureFactory *textureFactory() const override;
    QString errorString() const override;
    const QImage &image() const { return mImage; }

private:
    QImage mImage;
    QString mError;
};

// "image://tinted/<aarrggbb>/<fill mode>/<percent-encoded source url>": the source read as an Image item of that
// fill mode reads it (files, resources, and the pictures of the engine's other providers), then tinted. Tinted
// pictures are cached and shared like any other, so a hundred state icons of one colour are one texture.
class TintedImageProvider : public QQuickAsyncImageProvider {
public:
    static const QString ProviderId;

    // engine: where the providers of "image://" sources are found; it owns this provider.
    explicit TintedImageProvider(QQmlEngine *engine);

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // Each pixel in color, by color's alpha over the pixel's own colour, the pixel's alpha kept; premultiplied.
    static QImage tint(const QImage &image, const QColor &color);
    // The size an Image item of that fill mode reads a picture of originalSize at, when it asks for requestedSize;
    // invalid for the picture's own size.
    static QSize readSize(const QSize &originalSize, const QSize &requestedSize, bool scalable, int fillMode);

private:
    QImage read(const QUrl &source, const QSize &requestedSize, int fillMode, QString *error) const;
    QImage readFromProvider(const QUrl &source, const QSize &requestedSize, QString *error) const;

    QQmlEngine *mEngine;
};
