import QtQuick
import Qt5Compat.GraphicalEffects

// A picture centred in the item at imageWidth x imageHeight, drawn in one colour while colorizationColor is set.
Item {
    id: mainItem

    property url imageSource
    property int fillMode: Image.PreserveAspectFit
    property real imageWidth: width
    property real imageHeight: height
    property var colorizationColor
    readonly property bool colorized: colorizationColor !== undefined && colorizationColor !== null
    readonly property alias status: image.status

    Image {
        id: image

        anchors.centerIn: parent
        width: mainItem.imageWidth
        height: mainItem.imageHeight
        sourceSize.width: Math.round(width)
        sourceSize.height: Math.round(height)
        source: mainItem.imageSource
        fillMode: mainItem.fillMode
        visible: !mainItem.colorized
    }

    ColorOverlay {
        anchors.fill: image
        source: image
        color: mainItem.colorizationColor ? mainItem.colorizationColor : "black"
        visible: mainItem.colorized && image.status === Image.Ready
    }
}
