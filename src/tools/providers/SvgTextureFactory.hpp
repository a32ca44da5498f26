#pragma once

#include <QImage>
#include <QQuickTextureFactory>
#include <QSize>
#include <QString>

// An SVG picture drawn anew for each texture made of it. The image cache keeps a picture's factory for as long as
// anything shows it; a factory holding the drawn image would keep its pixels twice, once beside the texture.
class SvgTextureFactory : public QQuickTextureFactory {
public:
    SvgTextureFactory(QString path, QSize size);

    // The file drawn into a transparent image of size; a null image when it cannot be drawn.
    static QImage draw(const QString &path, const QSize &size);

    QSGTexture *createTexture(QQuickWindow *window) const override;
    QSize textureSize() const override { return mSize; }
    int textureByteCount() const override { return mSize.width() * mSize.height() * 4; }
    QImage image() const override { return draw(mPath, mSize); }

private:
    QString mPath;
    QSize mSize;
};
