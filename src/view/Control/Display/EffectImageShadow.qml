import QtQuick
import Parlovox

// The shadow of an effect image's picture, made for the few pictures that show one.
ShadowEffect {
    required property Item image

    anchors.fill: image
    z: parent.z - 1
    source: image
    radius: 0
    samples: 1
    color: Qt.rgba(DefaultStyle.grey_1000.r, DefaultStyle.grey_1000.g, DefaultStyle.grey_1000.b, 0.7)
}
