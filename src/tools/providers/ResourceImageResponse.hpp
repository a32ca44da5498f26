#pragma once

#include <QImage>
#include <QQuickImageResponse>
#include <QSize>
#include <QString>

// A picture of the program's resources: SVG files are drawn at the size the view asks for, each time a texture is
// made of them, anything else is read by the constructor as it is, and what cannot be had becomes the warning
// picture.
class ResourceImageResponse : public QQuickImageResponse {
public:
    static constexpr auto FallbackPath = ":/data/image/warning-circle.svg";

    // logName: the provider's name in its log lines; fallback: the picture shown in place of a missing one.
    ResourceImageResponse(const QString &folder, const QString &id, const QSize &requestedSize, const char *logName,
                          const QString &fallback = QString::fromLatin1(FallbackPath));

    QQuickTextureFactory *textureFactory() const override;
    QImage image() const;

private:
    void load(const QSize &requestedSize);
    // The size an SVG file is drawn at, or the image reader's picture of a file that cannot be drawn.
    void sizeSvg(const QSize &requestedSize);

    QImage mImage;
    QSize mSvgSize;
    QString mPath;
    const char *mLogName;
};
