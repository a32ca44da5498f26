import QtQuick
import Parlovox

// The flash of a bubble the search has landed on.
Rectangle {
    id: mainItem

    required property ChatMessage message

    // A second request while it shows does not lengthen it: the timer runs on.
    function light(): void {
        opacity = 0.8;
        hightlightTimer.start();
    }

    objectName: "highlightRectangle"
    // Over the square corner, whichever was made first.
    z: 1
    width: parent.width
    height: parent.height
    opacity: 0
    // Drawn, and its rounded outline built, only while it lights the bubble up.
    visible: opacity > 0
    color: Qt.lighter(mainItem.message.backgroundColor, 2)
    border.color: mainItem.message.backgroundColor
    border.width: Utils.getSizeWithScreenRatio(2)
    radius: Utils.getSizeWithScreenRatio(16)

    Behavior on opacity {
        NumberAnimation {
            duration: 300
            easing.type: Easing.InOutQuad
        }
    }

    Timer {
        id: hightlightTimer

        interval: 1000
        onTriggered: mainItem.opacity = 0
    }
}
