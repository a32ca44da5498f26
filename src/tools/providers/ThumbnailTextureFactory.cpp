/*
 * Holds a finished thumbnail until the first texture is made of it, then lets the pixels go; later
 * calls reduce the file at mPath again. Size and byte count are noted at construction, so they
 * outlast the picture.
 */
#include "ThumbnailTextureFactory.hpp"

#include "ThumbnailProvider.hpp"

#include <QQuickWindow>

ThumbnailTextureFactory::ThumbnailTextureFactory(const QString &path, const QImage &thumbnail)
    : mPath(path), mSize(thumbnail.size()), mByteCount(int(thumbnail.sizeInBytes())),
      mThumbnail(std::make_shared<const QImage>(thumbnail)) {}

QSGTexture *ThumbnailTextureFactory::createTexture(QQuickWindow *window) const {
    // Takes the picture and leaves null in one step.
    const auto held = mThumbnail.exchange(nullptr);
    return window->createTextureFromImage(held ? *held : ThumbnailAsyncImageResponse::thumbnailOf(mPath),
                                          QQuickWindow::TextureCanUseAtlas);
}

QSize ThumbnailTextureFactory::textureSize() const {
    return mSize;
}

int ThumbnailTextureFactory::textureByteCount() const {
    return mByteCount;
}

QImage ThumbnailTextureFactory::image() const {
    // Only looks, leaving the picture for createTexture().
    const auto held = mThumbnail.load();
    return held ? *held : ThumbnailAsyncImageResponse::thumbnailOf(mPath);
}
