#pragma once

#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Counts the frames its window renders per second, measured on every frame while the item is visible.
class FPSCounter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int fps READ fps NOTIFY fpsChanged FINAL)

public:
    explicit FPSCounter(QQuickItem *parent = nullptr);

    Q_INVOKABLE int fps() const { return mFps; }
    void paint(QPainter *painter) override;
    // One frame at the given time (milliseconds since the epoch).
    void recordFrame(qint64 now);

signals:
    void fpsChanged(int fps);

private:
    void repaint() { update(); }

    int mFps = 0;
    int mPreviousCount = 0;
    QList<qint64> mTimes;
};
