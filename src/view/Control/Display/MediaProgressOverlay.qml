import QtQuick
import Parlovox

// The played part of a voice bar's track, veiled: a half-white band the width played, cut to the track's rounded
// outline. Each of the two layers it is cut from holds a texture the size of the bar.
Item {
    id: overlay

    // The bar whose played part this shows.
    property MediaProgressBar bar
    property real radius

    anchors.fill: parent

    Rectangle {
        id: mask

        anchors.fill: parent
        visible: false
        radius: overlay.radius
    }

    Item {
        id: progressRectangle

        anchors.fill: parent
        visible: false

        Rectangle {
            width: overlay.bar.barWidth
            height: overlay.height
            color: DefaultStyle.grey_0
            opacity: 0.5
        }
    }

    ShaderEffect {
        property var source: ShaderEffectSource {
            sourceItem: progressRectangle
        }
        property var maskSource: ShaderEffectSource {
            sourceItem: mask
        }

        objectName: "opacityEffect"
        anchors.fill: progressRectangle
        fragmentShader: "qrc:/data/shaders/opacityMask.frag.qsb"
    }
}
