#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <atomic>

// A dotted rounded frame, drawn around the composer's drop area while files are dragged over it.
class DashRectangle : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(float radius READ getRadius WRITE setRadius NOTIFY radiusChanged FINAL)
    Q_PROPERTY(QColor color READ getColor WRITE setColor NOTIFY colorChanged FINAL)

public:
    explicit DashRectangle(QQuickItem *parent = nullptr);

    float getRadius() const { return mRadius; }
    void setRadius(float radius);
    QColor getColor() const { return mColor; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;
    qreal penWidth() const;

    // The interface's scale, which the frame's width follows; set by the application.
    static void setScreenRatio(double ratio) { sScreenRatio = ratio; }
    static double getScreenRatio() { return sScreenRatio; }

signals:
    void radiusChanged();
    void colorChanged();

private:
    void repaint() { update(); }

    float mRadius = 0;
    QColor mColor;
    static inline std::atomic<double> sScreenRatio{1.0};
};
