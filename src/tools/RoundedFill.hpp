#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A filled rectangle with round corners, drawn as an opaque body and four blended corner fringes a device pixel
// wide. A Qt Quick rectangle with a radius blends as a whole, and every text over a blended item starts a batch of
// its own in the scene graph: in a list of message bubbles that was a batch and its buffers per text.
class RoundedFill : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ getColor WRITE setColor NOTIFY colorChanged FINAL)
    Q_PROPERTY(qreal radius READ getRadius WRITE setRadius NOTIFY radiusChanged FINAL)

public:
    explicit RoundedFill(QQuickItem *parent = nullptr);

    QColor getColor() const { return mColor; }
    void setColor(const QColor &color);
    qreal getRadius() const { return mRadius; }
    void setRadius(qreal radius);

signals:
    void colorChanged();
    void radiusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    QColor mColor = Qt::white;
    qreal mRadius = 0;
};
