import QtQuick
import QtQuick.Window
import Parlovox

// Recoloured pictures and the voice-message bar's masked overlay, drawn on a green window so that every
// transparent pixel shows it.
Window {
    width: 520
    height: 290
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

    // A filled catalogue icon, black with soft edges, beside its tinted copies: at its own size, then drawn larger than it
    // is read (between whole pixels), each tinted copy in a fully opaque and in a half-transparent colour.
    Repeater {
        model: [{
                "name": "icon",
                "y": 210,
                "size": 24
            }, {
                "name": "scaledIcon",
                "y": 245.4,
                "size": 29.7
            }]

        Item {
            id: iconRow

            required property var modelData

            EffectImage {
                objectName: iconRow.modelData.name
                x: 10
                y: iconRow.modelData.y
                width: iconRow.modelData.size
                height: width
                imageSource: AppIcons.playFill
            }

            EffectImage {
                objectName: iconRow.modelData.name + "Tinted"
                x: 60
                y: iconRow.modelData.y
                width: iconRow.modelData.size
                height: width
                imageSource: AppIcons.playFill
                colorizationColor: "#ff5e00"
            }

            EffectImage {
                objectName: iconRow.modelData.name + "HalfTinted"
                x: 110
                y: iconRow.modelData.y
                width: iconRow.modelData.size
                height: width
                imageSource: AppIcons.playFill
                colorizationColor: "#80ff00ff"
            }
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
