/*
 * Computes zoom factors, zoomed sizes and clamped positions from its arguments alone, so the
 * caller keeps the scale and the last wheel time between events.
 */
#include "MovableAreaGeometry.hpp"

#include <algorithm>

double MovableAreaGeometry::nextScale(double scale, double previousMs, double nowMs, double angleDeltaY) {
    double acceleration = 0.01;
    if (previousMs != 0) {
        const double delay = nowMs - previousMs;
        // A delay of 8 ms gives 0.5, and 400 ms or more gives 0.01. Events with the same time take
        // the maximum, which avoids dividing by zero.
        acceleration = delay > 0 ? std::clamp(4.0 / delay, 0.01, 1.0) : 1.0;
    }
    const double direction = angleDeltaY > 0 ? 1.0 : -1.0;
    // A downward step at acceleration 1 would give 0; the minimum keeps the item visible.
    return std::max(MinimumScale, scale * (1 + acceleration * direction));
}

QSizeF MovableAreaGeometry::scaledSize(const QSizeF &origin, double scale, const QSizeF &bounds) {
    return {std::max(0.0, std::min(bounds.width(), origin.width() * scale)),
            std::max(0.0, std::min(bounds.height(), origin.height() * scale))};
}

QPointF MovableAreaGeometry::boundedPosition(const QPointF &position, const QSizeF &size, const QPointF &delta,
                                             const QRectF &bounds, double margin) {
    const double x =
        std::max(bounds.left() + margin, std::min(bounds.right() - size.width() - margin, position.x() + delta.x()));
    const double y =
        std::max(bounds.top() + margin, std::min(bounds.bottom() - size.height() - margin, position.y() + delta.y()));
    return {x, y};
}
