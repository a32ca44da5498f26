import QtQuick
import Parlovox

// The soft shadow of a button's background, made the first time the button shows one.
ShadowEffect {
    required property Item target

    objectName: "shadow"
    anchors.fill: target
    source: target
    opacity: 0.5
    transparentBorder: true
    radius: 3.2
    samples: 9
    color: DefaultStyle.grey_1000
}
