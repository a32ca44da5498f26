import QtQuick
import Parlovox

// The coloured background of a desktop notification over its faint shadow.
Item {
    id: mainItem

    required property Notification frame

    width: frame.overriddenWidth
    height: frame.overriddenHeight

    Rectangle {
        id: background

        objectName: "background"
        anchors.fill: parent
        color: mainItem.frame.backgroundColor
        radius: mainItem.frame.radius
        opacity: mainItem.frame.backgroundOpacity
    }

    // Faded as a whole, the effect would fade the background it draws too: it lies beneath it instead.
    ShadowEffect {
        z: -1
        anchors.fill: background
        source: background
        transparentBorder: true
        radius: 3.2
        samples: 9
        color: DefaultStyle.grey_1000
        opacity: 0.1
    }
}
