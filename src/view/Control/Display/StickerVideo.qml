import QtQuick
import Parlovox

// The live video of a tile, in the tile's rounded shape. Drawn only through the rounding effect, which reads the
// camera item's own framebuffer: no layer copies it again with every picture.
Item {
    id: video

    property alias isReady: cameraItem.isReady
    property alias qmlName: cameraItem.qmlName
    property alias isPreview: cameraItem.isPreview
    property alias call: cameraItem.call
    property alias participantDevice: cameraItem.participantDevice
    property real radius

    // The camera item lost its renderer: its tile makes a new one.
    signal requestNewRenderer

    CameraGui {
        id: cameraItem

        anchors.fill: parent
        visible: false
        onRequestNewRenderer: video.requestNewRenderer()
    }
    ShaderEffect {
        property variant src: cameraItem
        property real edgeSoftness: 0.9
        property real radius: video.radius
        property real shadowSoftness: 0.5
        property real shadowOffset: 0.01

        anchors.fill: parent
        visible: cameraItem.isReady
        fragmentShader: "qrc:/data/shaders/roundEffect.frag.qsb"
        // A framebuffer's rows run bottom-up: turned over, the picture stands upright (the rounded box is the same
        // either way).
        transform: Scale {
            origin.y: cameraItem.height / 2
            yScale: -1
        }
    }
}
