#include "FPSCounter.hpp"

#include <QDateTime>

FPSCounter::FPSCounter(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setFlag(QQuickItem::ItemHasContents);
    connect(this, &QQuickItem::visibleChanged, this, &FPSCounter::repaint);
}

void FPSCounter::paint(QPainter *) {
    if (!isVisible())
        return;
    recordFrame(QDateTime::currentMSecsSinceEpoch());
    // Painting again with the next frame keeps the measure running while the item is shown.
    update();
}

void FPSCounter::recordFrame(qint64 now) {
    mTimes.append(now);
    while (!mTimes.isEmpty() && mTimes.first() < now - 1000)
        mTimes.removeFirst();
    const int current = int(mTimes.size());
    mFps = (current + mPreviousCount) / 2;
    if (current != mPreviousCount)
        emit fpsChanged(mFps);
    mPreviousCount = current;
}
