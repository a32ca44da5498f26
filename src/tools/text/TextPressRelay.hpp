#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Lies under a text that is drawn light until the user works with it. It tells when the pointer is over it, and
// hands the left press that lands before the selectable view exists on to that view, made for it in pressing(), with
// the drag and release that follow: a selection starts at the very first press. The text cursor shows while the
// pointer is over it, taken back as it leaves or the item goes.
class TextPressRelay : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hovered READ isHovered NOTIFY hoveredChanged FINAL)
    Q_PROPERTY(QQuickItem *target READ getTarget WRITE setTarget NOTIFY targetChanged FINAL)

public:
    explicit TextPressRelay(QQuickItem *parent = nullptr);
    ~TextPressRelay() override;

    bool isHovered() const { return mHovered; }
    QQuickItem *getTarget() const { return mTarget; }
    void setTarget(QQuickItem *target);

signals:
    void hoveredChanged();
    void targetChanged();
    // A press landed while no target was set: the handler makes it now, or the press goes on to the items below.
    void pressing();
    // The relayed press ended, released or taken away.
    void released();

protected:
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void setHovered(bool hovered);
    // The event at the target's own coordinates; whether the target took it.
    bool forward(QMouseEvent *event);
    void endRelay();

    QPointer<QQuickItem> mTarget;
    // The target that took the press being relayed; null when none is.
    QPointer<QQuickItem> mRelayedTo;
    bool mHovered = false;
};
