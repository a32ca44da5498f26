import QtQuick
import QtQuick.Window
import Parlovox

// Recoloured pictures and the voice-message bar's masked overlay, drawn on a green window so that every
// transparent pixel shows it.
Window {
    width: 520
    height: 260
    visible: true
    color: "#00ff00"

    Row {
        x: 10
        y: 10
        spacing: 20

        EffectImage {
            objectName: "ownColours"
            width: 80
            height: 80
            imageSource: Qt.resolvedUrl("fixtures/twoColours.svg")
        }

        EffectImage {
            objectName: "tinted"
            width: 80
            height: 80
            imageSource: Qt.resolvedUrl("fixtures/twoColours.svg")
            colorizationColor: "#ff00ff"
        }

        EffectImage {
            objectName: "forcedOff"
            width: 80
            height: 80
            imageSource: Qt.resolvedUrl("fixtures/twoColours.svg")
            colorizationColor: "#ff00ff"
            useColor: false
        }
    }

    MediaProgressBar {
        objectName: "mediaBar"
        x: 10
        y: 130
        width: 480
        height: 60
        resetAtEnd: false
        blockValueAtEnd: false
        // Past the end once its settings are in: the overlay stays full.
        Component.onCompleted: value = 101
    }
}
