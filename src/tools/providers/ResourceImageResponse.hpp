#pragma once

#include <QImage>
#include <QQuickImageResponse>
#include <QSize>
#include <QString>

// A picture of the program's resources, made in full by the constructor: SVG files are drawn at the size the
// view asks for, anything else is read as it is, and what cannot be had becomes the warning picture.
class ResourceImageResponse : public QQuickImageResponse {
public:
    static constexpr auto FallbackPath = ":/data/image/warning-circle.svg";

    // logName: the provider's name in its log lines; fallback: the picture shown in place of a missing one.
    ResourceImageResponse(const QString &folder, const QString &id, const QSize &requestedSize, const char *logName,
                          const QString &fallback = QString::fromLatin1(FallbackPath));

    QQuickTextureFactory *textureFactory() const override;
    const QImage &image() const { return mImage; }

private:
    QImage load(const QSize &requestedSize) const;
    QImage renderSvg(const QSize &requestedSize) const;

    QImage mImage;
    QString mPath;
    const char *mLogName;
};
