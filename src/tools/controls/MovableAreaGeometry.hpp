#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The maths of the mouse area that drags and wheel-zooms an item inside a bounding item.
class MovableAreaGeometry : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MovableAreaGeometryCpp)
    QML_SINGLETON

public:
    using QObject::QObject;

    static constexpr double MinimumScale = 0.5;

    // The zoom factor after one wheel step at nowMs: quick steps zoom faster. previousMs is the time of the previous
    // wheel event, 0 before the first one. A step without vertical delta counts as a step down.
    Q_INVOKABLE static double nextScale(double scale, double previousMs, double nowMs, double angleDeltaY);

    // The zoomed size: origin times scale, each side capped by the bounds.
    Q_INVOKABLE static QSizeF scaledSize(const QSizeF &origin, double scale, const QSizeF &bounds);

    // The item's top-left moved by delta and kept margin inside bounds (in the item's parent's coordinates); where
    // the item does not fit, it sits at margin from the left or top edge.
    Q_INVOKABLE static QPointF boundedPosition(const QPointF &position, const QSizeF &size, const QPointF &delta,
                                               const QRectF &bounds, double margin);
};
