#include "NativeVideoRenderer.hpp"

#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

namespace parlovox::videoqt {

namespace {
#ifndef GL_UNPACK_ROW_LENGTH
constexpr GLenum GL_UNPACK_ROW_LENGTH = 0x0CF2;
#endif
} // namespace

NativeVideoRenderer::NativeVideoRenderer(nf_frame_slot *slot) : mSlot(slot) {}

NativeVideoRenderer::~NativeVideoRenderer() {
    nf_frame_slot_release(mSlot);
    sws_freeContext(mConverter);
    sws_freeContext(mPlaneScaler);
}

QOpenGLFramebufferObject *NativeVideoRenderer::createFramebufferObject(const QSize &size) {
    // Told here rather than by comparing addresses: a new framebuffer may take the freed one's place.
    mNewTarget = true;
    return new QOpenGLFramebufferObject(size);
}

void NativeVideoRenderer::takePicture(void *self, const nf_picture *picture) {
    auto *renderer = static_cast<NativeVideoRenderer *>(self);
    const int width = picture->width, height = picture->height;
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    renderer->mPictureSize = QSize(width, height);
    // Room to spare after the planes: the converter may read a little past their end.
    renderer->mPlanes.resize(size_t(width) * height + 2 * size_t(chromaWidth) * chromaHeight + 64);
    unsigned char *out = renderer->mPlanes.data();
    for (int plane = 0; plane < 3; ++plane) {
        const int planeWidth = plane ? chromaWidth : width, planeHeight = plane ? chromaHeight : height;
        for (int row = 0; row < planeHeight; ++row, out += planeWidth)
            std::memcpy(out, picture->planes[plane] + size_t(row) * picture->strides[plane], size_t(planeWidth));
    }
}

void NativeVideoRenderer::render() {
    auto *target = framebufferObject();
    // Qt Quick keeps the framebuffer's content between frames: it is drawn again only for a new picture or a new
    // framebuffer, so a frame of the window whose stream has nothing new costs nothing here.
    const bool newPicture = nf_frame_slot_take(mSlot, &mSerial, &NativeVideoRenderer::takePicture, this) == 1;
    if (!newPicture && !mNewTarget)
        return;
    drawPicture(target);
}

void NativeVideoRenderer::synchronize(QQuickFramebufferObject *item) {
    if (!mPictureDrawn || mPictureTold)
        return;
    mPictureTold = true;
    // Queued: this runs in the render thread, and the item's bindings belong to its own.
    QMetaObject::invokeMethod(
        item, [item]() { item->setProperty("isReady", true); }, Qt::QueuedConnection);
}

void NativeVideoRenderer::drawPicture(QOpenGLFramebufferObject *target) {
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    const QSize fitted = mPictureSize.isEmpty() ? QSize() : mPictureSize.scaled(target->size(), Qt::KeepAspectRatio);
    const QRect area(QPoint((target->width() - fitted.width()) / 2, (target->height() - fitted.height()) / 2), fitted);
    // Black once around the picture; later pictures cover the same place.
    if (mNewTarget || area != mDrawnArea) {
        gl->glDisable(GL_SCISSOR_TEST);
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    mNewTarget = false;
    mDrawnArea = area;
    if (area.isEmpty())
        return;
    const int width = mPictureSize.width(), height = mPictureSize.height();
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    const uint8_t *planes[3] = {mPlanes.data(), mPlanes.data() + size_t(width) * height,
                                mPlanes.data() + size_t(width) * height + size_t(chromaWidth) * chromaHeight};
    const int strides[3] = {width, chromaWidth, chromaWidth};
    // A texture's rows run bottom-up: the picture is written last row first. The converter may write a little past
    // the end of a row, so each row has room to spare, and the last one too.
    const int rowBytes = (area.width() * 4 + 63) / 64 * 64;
    mScaled.resize(size_t(rowBytes) * area.height() + 64);
    uint8_t *scaled[1] = {mScaled.data() + size_t(area.height() - 1) * rowBytes};
    const int scaledStride[1] = {-rowBytes};
    if (area.width() % 2 == 0) {
        mConverter = sws_getCachedContext(mConverter, width, height, AV_PIX_FMT_YUV420P, area.width(), area.height(),
                                          AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!mConverter)
            return;
        sws_scale(mConverter, planes, strides, 0, height, scaled, scaledStride);
    } else {
        // To RGB of an odd width libswscale interpolates every chroma sample, in plain C: several times slower than
        // its vector code. The planes are scaled first, then turned to RGB at their new size.
        const int areaChromaWidth = (area.width() + 1) / 2, areaChromaHeight = (area.height() + 1) / 2;
        const int lumaStride = (area.width() + 31) / 32 * 32, chromaStride = (areaChromaWidth + 31) / 32 * 32;
        mScaledPlanes.resize(size_t(lumaStride) * area.height() + 2 * size_t(chromaStride) * areaChromaHeight + 64);
        uint8_t *scaledPlanes[3] = {mScaledPlanes.data(), mScaledPlanes.data() + size_t(lumaStride) * area.height(),
                                    mScaledPlanes.data() + size_t(lumaStride) * area.height() +
                                        size_t(chromaStride) * areaChromaHeight};
        const int scaledStrides[3] = {lumaStride, chromaStride, chromaStride};
        mPlaneScaler = sws_getCachedContext(mPlaneScaler, width, height, AV_PIX_FMT_YUV420P, area.width(),
                                            area.height(), AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        mConverter = sws_getCachedContext(mConverter, area.width(), area.height(), AV_PIX_FMT_YUV420P, area.width(),
                                          area.height(), AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!mPlaneScaler || !mConverter)
            return;
        sws_scale(mPlaneScaler, planes, strides, 0, height, scaledPlanes, scaledStrides);
        const uint8_t *scaledInput[3] = {scaledPlanes[0], scaledPlanes[1], scaledPlanes[2]};
        sws_scale(mConverter, scaledInput, scaledStrides, 0, area.height(), scaled, scaledStride);
    }
    gl->glBindTexture(GL_TEXTURE_2D, target->texture());
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const int bottom = target->height() - area.bottom() - 1;
    auto *context = QOpenGLContext::currentContext();
    if (!context->isOpenGLES() || context->format().majorVersion() >= 3) {
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, rowBytes / 4);
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, area.x(), bottom, area.width(), area.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                            mScaled.data());
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else {
        // Without a row length to give, one row at a time.
        for (int row = 0; row < area.height(); ++row)
            gl->glTexSubImage2D(GL_TEXTURE_2D, 0, area.x(), bottom + row, area.width(), 1, GL_RGBA, GL_UNSIGNED_BYTE,
                                mScaled.data() + size_t(row) * rowBytes);
    }
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    mPictureDrawn = true;
}

} // namespace parlovox::videoqt
