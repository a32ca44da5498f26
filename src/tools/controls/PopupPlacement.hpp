#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Where a popup button's panel goes, and which entry of the panel the keyboard reaches next. Everything is
// measured in the button's coordinates.
class PopupPlacement : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PopupPlacementCpp)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The panel starts at (0, popupY), is kept one margin inside the window (windowOrigin is the window's top-left
    // corner seen from the button), never covers the button's rows and goes left of the button at the right edge.
    Q_INVOKABLE static QPointF place(qreal popupY, const QSizeF &panel, qreal margin, const QPointF &windowOrigin,
                                     const QSizeF &window, const QSizeF &button);

    // The next or previous shown Tab stop among the direct children of container after (before) position index,
    // wrapping once; null when there is none, or when no child is shown at all.
    Q_INVOKABLE static QQuickItem *nextItem(QQuickItem *container, int index);
    Q_INVOKABLE static QQuickItem *previousItem(QQuickItem *container, int index);
};
