#pragma once

#include <QImage>
#include <QQuickTextureFactory>
#include <QString>

#include <atomic>
#include <memory>

// A thumbnail held only until its texture is made: the list draws the texture, and a second copy of every picture
// beside it would double what a conversation of pictures costs. Should a texture be asked for again (a scene graph
// made anew) or the picture itself, it is read again from the file.
class ThumbnailTextureFactory : public QQuickTextureFactory {
public:
    ThumbnailTextureFactory(const QString &path, const QImage &thumbnail);

    QSGTexture *createTexture(QQuickWindow *window) const override;
    QSize textureSize() const override;
    int textureByteCount() const override;
    QImage image() const override;

private:
    QString mPath;
    QSize mSize;
    int mByteCount = 0;
    // Taken by the render thread as it makes the texture, while the GUI thread may read it.
    mutable std::atomic<std::shared_ptr<const QImage>> mThumbnail;
};
