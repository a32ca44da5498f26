import QtQuick

// A disc drawn on a canvas, with a dashed outline that creeps round it while animated.
Item {
    id: root

    property real size: 150
    property color borderColor
    property color innerColor

    function requestPaint(animated) {
        c.animated = animated;
        if (animated) {
            animationTimer.restart();
        } else {
            animationTimer.stop();
            c.requestPaint();
        }
    }

    width: size
    height: size

    onBorderColorChanged: c.requestPaint()

    Canvas {
        id: c

        property bool animated: false
        property real offset: 0

        anchors.fill: parent
        antialiasing: true

        onOffsetChanged: requestPaint()
        onPaint: {
            const context = getContext("2d");
            context.reset();
            context.setLineDash([3, 2]);
            context.lineWidth = 2;
            context.lineDashOffset = offset;
            const x = root.width / 2;
            const y = root.height / 2;
            const radius = root.size / 2;
            context.strokeStyle = root.borderColor;
            context.fillStyle = root.innerColor;
            context.beginPath();
            context.arc(x, y, radius - 1, 0, 2 * Math.PI);
            context.fill();
            if (animated)
                context.stroke();
        }

        Timer {
            id: animationTimer

            objectName: "animationTimer"
            interval: 200
            repeat: true
            onTriggered: c.offset = (c.offset + 1) % 360
        }
    }
}
