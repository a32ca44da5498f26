import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox
import CustomControls 1.0

// The horizontal value slider: a thin track filled with the theme's gradient up to a white round handle.
Control.Slider {
    id: mainItem

    property bool keyboardFocus: FocusHelper.keyboardFocus
    property bool shadowEnabled: hovered || (activeFocus && !keyboardFocus)
    property color borderColor: "transparent"
    property color keyboardFocusedBorderColor: DefaultStyle.main2_900
    property real borderWidth: 0
    property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)

    hoverEnabled: true

    // Not deferred: what is inside is found by name.
    background: backgroundFace
    readonly property Item _backgroundFace: Item {
        id: backgroundFace

        objectName: "background"
        x: mainItem.leftPadding
        y: mainItem.topPadding + mainItem.availableHeight / 2 - height / 2
        implicitWidth: Utils.getSizeWithScreenRatio(200)
        implicitHeight: Utils.getSizeWithScreenRatio(4)
        width: mainItem.availableWidth
        height: implicitHeight

        Rectangle {
            id: sliderBackground

            objectName: "track"
            anchors.fill: parent
            radius: Math.round(height / 2)
            color: DefaultStyle.grey_850

            Rectangle {
                objectName: "filled"
                width: mainItem.visualPosition * parent.width
                height: parent.height
                radius: Math.round(height / 2)
                gradient: Gradient {
                    orientation: Gradient.Horizontal

                    GradientStop {
                        position: 0.0
                        color: DefaultStyle.main1_300
                    }

                    GradientStop {
                        position: 1.0
                        color: DefaultStyle.main1_500_main
                    }
                }
            }
        }

        ShadowEffect {

            z: -1
            objectName: "shadow"
            anchors.fill: sliderBackground
            source: sliderBackground
            enabled: mainItem.shadowEnabled
            visible: mainItem.shadowEnabled
            transparentBorder: true
            radius: 3.2
            samples: 9
            color: DefaultStyle.grey_1000
            opacity: mainItem.shadowEnabled ? 0.5 : 0.0
        }
    }

    // Not deferred: what is inside is found by name.
    handle: handleFace
    readonly property Item _handleFace: Item {
        id: handleFace

        objectName: "handle"
        x: mainItem.leftPadding + mainItem.visualPosition * (mainItem.availableWidth - width)
        y: mainItem.topPadding + mainItem.availableHeight / 2 - height / 2
        implicitWidth: Utils.getSizeWithScreenRatio(16)
        implicitHeight: Utils.getSizeWithScreenRatio(16)

        Rectangle {
            id: handleRect

            objectName: "handleRect"
            anchors.fill: parent
            radius: Math.round(height / 2)
            color: DefaultStyle.grey_0
            border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.borderColor
            border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
        }

        ShadowEffect {

            z: -1
            objectName: "handleShadow"
            anchors.fill: handleRect
            source: handleRect
            transparentBorder: true
            radius: 3.2
            samples: 9
            color: DefaultStyle.grey_1000
            opacity: 0.5
        }
    }
}
