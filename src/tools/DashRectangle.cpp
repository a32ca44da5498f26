/*
 * Paints a rounded rectangle with a dotted outline. The setters store a value and emit its signal
 * only on a change, and the constructor ties both signals to repaint, so setters need no repaint
 * call of their own.
 */
#include "DashRectangle.hpp"

#include <QPainter>
#include <QPen>

#include <cmath>

DashRectangle::DashRectangle(QQuickItem *parent) : QQuickPaintedItem(parent) {
    connect(this, &DashRectangle::radiusChanged, this, &DashRectangle::repaint);
    connect(this, &DashRectangle::colorChanged, this, &DashRectangle::repaint);
}

void DashRectangle::setRadius(float radius) {
    // NaN never equals itself, so it always counts as a change.
    if (mRadius == radius)
        return;
    mRadius = radius;
    emit radiusChanged();
}

void DashRectangle::setColor(const QColor &color) {
    if (mColor == color)
        return;
    mColor = color;
    emit colorChanged();
}

// Scales with the screen ratio: 4 at a ratio of 1, 6 at 1.5.
qreal DashRectangle::penWidth() const {
    return sScreenRatio.load() * 4.0;
}

void DashRectangle::paint(QPainter *painter) {
    QPen pen(Qt::DotLine);
    pen.setColor(mColor);
    pen.setWidthF(penWidth());
    painter->setPen(pen);
    // AbsoluteSize makes the radius a length; a relative size would read it as a percentage of the
    // sides.
    painter->drawRoundedRect(int(x()), int(y()), int(width()), int(height()), mRadius, mRadius, Qt::AbsoluteSize);
}
