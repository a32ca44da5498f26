#pragma once

#include <QQuickFramebufferObject>
#include <QRect>

#include <nuvaflux2/nuvaflux2.h>

#include <vector>

struct SwsContext;

namespace parlovox::videoqt {

// What the engine hands the program's video items: a Qt Quick framebuffer renderer that draws the newest picture
// of its frame slot, scaled to fit with its proportions kept, black around it and before the first picture. Once it
// has drawn a picture it sets its item's isReady to true, in the item's thread: until then the item has nothing to
// show. Qt Quick owns it; its destruction detaches it from whatever stream drew into it.
class NativeVideoRenderer final : public QQuickFramebufferObject::Renderer {
public:
    explicit NativeVideoRenderer(nf_frame_slot *slot);
    ~NativeVideoRenderer() override;
    NativeVideoRenderer(const NativeVideoRenderer &) = delete;
    NativeVideoRenderer &operator=(const NativeVideoRenderer &) = delete;

protected:
    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override;
    void render() override;
    void synchronize(QQuickFramebufferObject *item) override;

private:
    static void takePicture(void *self, const nf_picture *picture);
    // The picture converted and scaled on the processor straight to its place in the framebuffer's texture: no
    // texture of its own, no drawing pass over the tile.
    void drawPicture(QOpenGLFramebufferObject *target);

    nf_frame_slot *mSlot;
    unsigned long long mSerial = 0;
    // The newest picture, its planes Y, U and V one after the other: kept for a framebuffer of a new size.
    std::vector<unsigned char> mPlanes;
    QSize mPictureSize;
    std::vector<unsigned char> mScaled;
    SwsContext *mConverter = nullptr;
    // For an area of an odd width: the planes scaled to it, before they are turned to RGB.
    std::vector<unsigned char> mScaledPlanes;
    SwsContext *mPlaneScaler = nullptr;
    // Whether the framebuffer is new since the last drawing, and the picture's place in it then: what is there stays
    // until one of them changes.
    bool mNewTarget = false;
    QRect mDrawnArea;
    bool mPictureDrawn = false;
    bool mPictureTold = false;
};

} // namespace parlovox::videoqt
