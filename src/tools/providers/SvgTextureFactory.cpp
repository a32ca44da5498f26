/*
 * Keeps only a path and a size, and parses and draws the file whenever a texture or an image is
 * wanted.
 */
#include "SvgTextureFactory.hpp"

#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

SvgTextureFactory::SvgTextureFactory(QString path, QSize size) : mPath(std::move(path)), mSize(size) {}

QImage SvgTextureFactory::draw(const QString &path, const QSize &size) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    // An empty size or a failed allocation gives a null image, which cannot be painted on.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QSGTexture *SvgTextureFactory::createTexture(QQuickWindow *window) const {
    return window->createTextureFromImage(image(), QQuickWindow::TextureCanUseAtlas);
}
