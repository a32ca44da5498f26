import QtQuick
import Parlovox

// The field of a combo box, rounded, over a soft shadow while the box asks for one.
Item {
    property real radius
    property color fillColor
    property color borderColor
    property real borderWidth
    property bool shadowed

    Rectangle {
        id: field

        objectName: "buttonBackground"
        anchors.fill: parent
        radius: parent.radius
        color: parent.fillColor
        border.color: parent.borderColor
        border.width: parent.borderWidth
    }

    ShadowEffect {
        objectName: "shadow"
        anchors.fill: field
        source: field
        enabled: parent.shadowed
        visible: parent.shadowed
        transparentBorder: true
        radius: 16
        samples: 33
        color: DefaultStyle.grey_1000
        opacity: parent.shadowed ? 0.1 : 0.0
    }
}
