import QtQuick
import Parlovox

// The camera prototype's red frame with the engine's video item; it only reports the item's request for a new
// renderer, which the window serves by making the frame again.
Rectangle {
    id: cameraFrame

    signal requestNewRenderer

    color: "red"

    CameraGui {
        objectName: "cameraItem"
        anchors.fill: parent
        visible: isReady
        onVisibleChanged: console.log("Ready?" + visible)
        onRequestNewRenderer: cameraFrame.requestNewRenderer()
    }
}
