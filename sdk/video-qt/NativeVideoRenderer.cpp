#include "NativeVideoRenderer.hpp"

#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QPainter>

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
    nf_frame_slot_take(mSlot, &mSerial, &NativeVideoRenderer::takePicture, this);
    auto *target = framebufferObject();
    QOpenGLPaintDevice device(target->size());
    QPainter painter(&device);
    painter.fillRect(QRect(QPoint(), target->size()), Qt::black);
    if (!mPicture.isNull()) {
        const QSize fitted = mPicture.size().scaled(target->size(), Qt::KeepAspectRatio);
        const QRect area(QPoint((target->width() - fitted.width()) / 2, (target->height() - fitted.height()) / 2),
                         fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, mPicture);
    }
}

} // namespace parlovox::videoqt
