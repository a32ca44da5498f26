import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox
import CustomControls 1.0

// The on/off control: a pill track whose knob slides right when on, with an optional label after the track.
Control.Switch {
    id: mainItem

    property bool keyboardFocus: FocusHelper.keyboardFocus
    property bool shadowEnabled: hovered || (activeFocus && !keyboardFocus)
    property color borderColor: "transparent"
    property color keyboardFocusedBorderColor: DefaultStyle.main2_900
    property real borderWidth: 0
    property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)

    hoverEnabled: true
    font.pixelSize: Typography.p1.pixelSize
    font.weight: Typography.p1.weight

    // Not deferred: what is inside is found by name.
    indicator: indicatorItem
    readonly property Item _indicatorItem: Item {
        id: indicatorItem

        objectName: "indicator"
        x: mainItem.leftPadding
        y: mainItem.height / 2 - height / 2
        implicitHeight: Utils.getSizeWithScreenRatio(20)
        implicitWidth: Math.round(implicitHeight * 1.6)

        Rectangle {
            id: indicatorBackground

            objectName: "track"
            anchors.fill: parent
            radius: Math.round(indicatorItem.height / 2)
            color: mainItem.checked ? DefaultStyle.success_500_main : DefaultStyle.main2_400
            border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.borderColor
            border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth

            Rectangle {
                id: knob

                property real margin: Math.round((indicatorItem.height - height) / 2)

                objectName: "knob"
                anchors.verticalCenter: parent.verticalCenter
                height: Math.round(indicatorItem.height * 0.6)
                width: height
                radius: Math.round(height / 2)
                x: mainItem.checked ? parent.width - width - margin : margin
                color: DefaultStyle.grey_0

                Behavior on x {
                    NumberAnimation {
                        duration: 100
                    }
                }
            }
        }

        ShadowEffect {

            z: -1
            objectName: "shadow"
            anchors.fill: indicatorBackground
            source: indicatorBackground
            enabled: mainItem.shadowEnabled
            visible: mainItem.shadowEnabled
            transparentBorder: true
            radius: 3.2
            samples: 9
            color: DefaultStyle.grey_1000
            opacity: mainItem.shadowEnabled ? 0.5 : 0.0
        }
    }

    contentItem: Text {
        objectName: "label"
        text: mainItem.text
        font: mainItem.font
        opacity: enabled ? 1.0 : 0.3
        verticalAlignment: Text.AlignVCenter
        leftPadding: mainItem.indicator.width + mainItem.spacing
    }
}
