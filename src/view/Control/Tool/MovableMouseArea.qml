import QtQuick
import Parlovox

// Drags its drag target with the left button inside movableArea, keeping margin from its edges; the wheel zooms the
// target by resizing it; a right click undoes the zoom, or, with no zoom in effect, asks the page to send it home.
MouseArea {
    id: mainItem

    property var movableArea: mainItem.Window.window ? mainItem.Window.window.contentItem : null
    property bool dragging: drag.active
    property real margin: 0
    property int xClicked: 0
    property int yClicked: 0
    property int heightOrigin: 0
    property int widthOrigin: 0
    property double startTime: 0
    property double mScale: 1.0
    property bool scaled: false

    signal requestResetPosition

    function updateScale() {
        const target = drag.target;
        if (!target || !movableArea)
            return;
        const size = MovableAreaGeometryCpp.scaledSize(Qt.size(widthOrigin, heightOrigin), mScale, Qt.size(movableArea.width, movableArea.height));
        target.height = size.height;
        target.width = size.width;
        updatePosition(0, 0);
    }

    function updatePosition(x, y) {
        const target = drag.target;
        if (!target || !movableArea)
            return;
        const topLeft = movableArea.mapToItem(target.parent, 0, 0);
        const bottomRight = movableArea.mapToItem(target.parent, movableArea.width, movableArea.height);
        const bounds = Qt.rect(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
        const position = MovableAreaGeometryCpp.boundedPosition(Qt.point(target.x, target.y), Qt.size(target.width, target.height), Qt.point(x, y), bounds, margin);
        target.x = position.x;
        target.y = position.y;
    }

    acceptedButtons: Qt.LeftButton | Qt.RightButton
    cursorShape: dragging ? Qt.DragMoveCursor : undefined
    preventStealing: true
    propagateComposedEvents: true
    hoverEnabled: true

    onMScaleChanged: updateScale()
    onDraggingChanged: {
        if (dragging) {
            xClicked = Math.trunc(mouseX);
            yClicked = Math.trunc(mouseY);
        }
    }
    onPositionChanged: mouse => {
        if (dragging)
            updatePosition(mouse.x - xClicked, mouse.y - yClicked);
        mouse.accepted = false;
    }
    onWheel: wheel => {
        if (!scaled && drag.target) {
            scaled = true;
            heightOrigin = drag.target.height;
            widthOrigin = drag.target.width;
        }
        const now = Date.now();
        mScale = MovableAreaGeometryCpp.nextScale(mScale, startTime, now, wheel.angleDelta.y);
        startTime = now;
        wheel.accepted = true;
    }
    onClicked: mouse => {
        if (mouse.button === Qt.RightButton) {
            if (scaled) {
                scaled = false;
                mScale = 1.0;
            } else {
                mainItem.requestResetPosition();
            }
        }
        mouse.accepted = false;
    }
}
