#include "TextPressRelay.hpp"
#include "tools/window/Windows.hpp"

#include <QCoreApplication>
#include <QMouseEvent>

TextPressRelay::TextPressRelay(QQuickItem *parent) : QQuickItem(parent) {
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

TextPressRelay::~TextPressRelay() {
    if (mHovered)
        Windows::restoreGlobalCursor();
}

void TextPressRelay::setTarget(QQuickItem *target) {
    if (mTarget == target)
        return;
    mTarget = target;
    emit targetChanged();
}

void TextPressRelay::setHovered(bool hovered) {
    if (mHovered == hovered)
        return;
    mHovered = hovered;
    if (hovered)
        Windows::setGlobalCursor(Qt::IBeamCursor);
    else
        Windows::restoreGlobalCursor();
    emit hoveredChanged();
}

void TextPressRelay::hoverEnterEvent(QHoverEvent *event) {
    setHovered(true);
    event->ignore();
}

void TextPressRelay::hoverLeaveEvent(QHoverEvent *event) {
    setHovered(false);
    event->ignore();
}

bool TextPressRelay::forward(QMouseEvent *event) {
    if (!mRelayedTo)
        return false;
    QMouseEvent relayed(event->type(), mRelayedTo->mapFromScene(event->scenePosition()), event->scenePosition(),
                        event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                        event->pointingDevice());
    relayed.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(mRelayedTo, &relayed);
    return relayed.isAccepted();
}

void TextPressRelay::mousePressEvent(QMouseEvent *event) {
    if (!mTarget)
        emit pressing();
    mRelayedTo = mTarget;
    if (!forward(event)) {
        mRelayedTo = nullptr;
        event->ignore();
        return;
    }
    // A text being selected keeps the drag from the list around it, as the view itself does.
    setKeepMouseGrab(mRelayedTo->keepMouseGrab());
}

void TextPressRelay::mouseMoveEvent(QMouseEvent *event) {
    forward(event);
}

void TextPressRelay::mouseReleaseEvent(QMouseEvent *event) {
    forward(event);
    endRelay();
}

void TextPressRelay::mouseUngrabEvent() {
    endRelay();
}

void TextPressRelay::endRelay() {
    const bool relaying = mRelayedTo != nullptr;
    mRelayedTo = nullptr;
    setKeepMouseGrab(false);
    if (relaying)
        emit released();
}

void TextPressRelay::itemChange(ItemChange change, const ItemChangeData &value) {
    // A hidden item gets no leave: a page that takes the text away must not keep it hovered.
    if (change == ItemVisibleHasChanged && !value.boolValue)
        setHovered(false);
    QQuickItem::itemChange(change, value);
}
