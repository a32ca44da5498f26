#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>

// "image://shadow/<diameter>/<blur radius>/<samples>/<aarrggbb>": the soft shadow of a disc of that diameter in pixels,
// made once on the processor and shared as one texture by every round item of that size, so that a round avatar casts
// its shadow without a blur shader and layers of its own. The picture is the disc's size plus the blur's reach on
// each side (reach()), to be laid centred on the disc.
class ShadowProvider : public QQuickImageProvider {
public:
    static const QString ProviderId;

    ShadowProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The pixels the shadow spreads past the disc on each side: the texels a blur of that many samples reads.
    static int reach(int samples);
    // The disc's edge antialiased, blurred across and down by a Gaussian of deviation (radius + 1) / 3.33 over
    // reach() pixels on each side, as a ShadowEffect blurs; in color, its alpha scaled by the blurred coverage;
    // premultiplied.
    static QImage discShadow(int diameter, qreal blurRadius, int samples, const QColor &color);
};
