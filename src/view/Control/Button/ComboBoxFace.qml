import QtQuick
import Parlovox

// The field of a combo box, rounded, over a soft shadow while the box asks for one.
Item {
    id: face

    property real radius
    property color fillColor
    property color borderColor
    property real borderWidth
    property bool shadowed

    Rectangle {
        id: field

        objectName: "buttonBackground"
        anchors.fill: parent
        radius: face.radius
        color: face.fillColor
        border.color: face.borderColor
        border.width: face.borderWidth
    }

    ShadowEffect {
        objectName: "shadow"
        anchors.fill: field
        source: field
        enabled: face.shadowed
        visible: face.shadowed
        transparentBorder: true
        radius: 16
        samples: 33
        color: DefaultStyle.grey_1000
        opacity: face.shadowed ? 0.1 : 0.0
    }
}
