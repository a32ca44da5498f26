/*
 * Supplies a framebuffer to Qt Quick but draws nothing into it.
 */
#include "CameraDummy.hpp"

#include <QOpenGLFramebufferObject>

CameraDummy::~CameraDummy() = default;

void CameraDummy::render() {
}

QOpenGLFramebufferObject *CameraDummy::createFramebufferObject(const QSize &size) {
    QOpenGLFramebufferObjectFormat format;
    format.setTextureTarget(GL_TEXTURE_2D);
    // With nothing drawn, no depth or stencil buffer is needed.
    format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
    return new QOpenGLFramebufferObject(size, format);
}

void CameraDummy::synchronize(QQuickFramebufferObject *) {
}
