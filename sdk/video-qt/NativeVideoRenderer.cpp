#include "NativeVideoRenderer.hpp"

#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QRegion>

extern "C" {
#include <libswscale/swscale.h>
}

namespace parlovox::videoqt {

NativeVideoRenderer::NativeVideoRenderer(nf_frame_slot *slot) : mSlot(slot) {}

NativeVideoRenderer::~NativeVideoRenderer() {
    nf_frame_slot_release(mSlot);
    sws_freeContext(mConverter);
}

QOpenGLFramebufferObject *NativeVideoRenderer::createFramebufferObject(const QSize &size) {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    return new QOpenGLFramebufferObject(size, format);
}

void NativeVideoRenderer::takePicture(void *self, const nf_picture *picture) {
    auto *renderer = static_cast<NativeVideoRenderer *>(self);
    if (renderer->mPicture.size() != QSize(picture->width, picture->height))
        renderer->mPicture = QImage(picture->width, picture->height, QImage::Format_RGB32);
    renderer->mConverter =
        sws_getCachedContext(renderer->mConverter, picture->width, picture->height, AV_PIX_FMT_YUV420P, picture->width,
                             picture->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!renderer->mConverter)
        return;
    uint8_t *target[1] = {renderer->mPicture.bits()};
    const int targetStride[1] = {static_cast<int>(renderer->mPicture.bytesPerLine())};
    sws_scale(renderer->mConverter, picture->planes, picture->strides, 0, picture->height, target, targetStride);
}

void NativeVideoRenderer::render() {
    auto *target = framebufferObject();
    // Qt Quick keeps the framebuffer's content between frames: it is drawn again only for a new picture or a new
    // framebuffer, so a frame of the window whose stream has nothing new costs no pass over the tile.
    const bool newPicture = nf_frame_slot_take(mSlot, &mSerial, &NativeVideoRenderer::takePicture, this) == 1;
    if (!newPicture && target == mDrawnTarget && target->size() == mDrawnSize)
        return;
    mDrawnTarget = target;
    mDrawnSize = target->size();
    QOpenGLPaintDevice device(target->size());
    QPainter painter(&device);
    const QRect whole(QPoint(), target->size());
    if (mPicture.isNull()) {
        painter.fillRect(whole, Qt::black);
        return;
    }
    const QSize fitted = mPicture.size().scaled(target->size(), Qt::KeepAspectRatio);
    const QRect area(QPoint((target->width() - fitted.width()) / 2, (target->height() - fitted.height()) / 2), fitted);
    // Black only around the picture: the picture covers the rest.
    const QRegion around = QRegion(whole).subtracted(area);
    for (const QRect &band : around)
        painter.fillRect(band, Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, mPicture);
}

} // namespace parlovox::videoqt
