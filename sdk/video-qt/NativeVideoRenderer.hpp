#pragma once

#include <QImage>
#include <QQuickFramebufferObject>

#include <nuvaflux2/nuvaflux2.h>

struct SwsContext;

namespace parlovox::videoqt {

// What the engine hands the program's video items: a Qt Quick framebuffer renderer that draws the newest picture
// of its frame slot, scaled to fit with its proportions kept, black around it and before the first picture. Qt Quick
// owns it; its destruction detaches it from whatever stream drew into it.
class NativeVideoRenderer final : public QQuickFramebufferObject::Renderer {
public:
    explicit NativeVideoRenderer(nf_frame_slot *slot);
    ~NativeVideoRenderer() override;
    NativeVideoRenderer(const NativeVideoRenderer &) = delete;
    NativeVideoRenderer &operator=(const NativeVideoRenderer &) = delete;

protected:
    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override;
    void render() override;

private:
    static void takePicture(void *self, const nf_picture *picture);

    nf_frame_slot *mSlot;
    unsigned long long mSerial = 0;
    QImage mPicture;
    SwsContext *mConverter = nullptr;
};

} // namespace parlovox::videoqt
