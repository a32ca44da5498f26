#pragma once

#include <QQuickFramebufferObject>

// What a video item draws with while the engine has no renderer for it: nothing, until QML replaces the item.
class CameraDummy : public QQuickFramebufferObject::Renderer {
public:
    ~CameraDummy() override;

protected:
    void render() override;
    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override;
    void synchronize(QQuickFramebufferObject *item) override;
};
