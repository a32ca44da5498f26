import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// One box of a verification code: a single digit, large and centred, without a cursor; a digit typed in front of
// the present one replaces it.
Control.TextField {
    id: mainItem

    property real inputSize: Utils.getSizeWithScreenRatio(100)
    property bool isError: false

    color: activeFocus ? DefaultStyle.main1_500_main : DefaultStyle.main2_500_main
    validator: IntValidator {
        bottom: 0
        top: 9
    }
    width: inputSize * 0.9
    height: inputSize
    horizontalAlignment: TextInput.AlignHCenter
    verticalAlignment: TextInput.AlignVCenter
    overwriteMode: true
    placeholderText: "0"
    placeholderTextColor: "transparent"
    cursorDelegate: Item {}
    font.family: DefaultStyle.defaultFont
    font.pixelSize: Math.trunc(inputSize / 2)
    font.weight: Utils.getSizeWithScreenRatio(300)

    // Not deferred: what is inside is found by name.
    background: backgroundFace
    readonly property Item _backgroundFace: Item {
        id: backgroundFace

        anchors.fill: parent

        Rectangle {
            objectName: "frame"
            width: mainItem.inputSize * 0.9
            height: mainItem.inputSize
            radius: mainItem.inputSize * 0.15
            color: "white"
            border.width: Utils.getSizeWithScreenRatio(1)
            border.color: mainItem.isError ? DefaultStyle.danger_500_main : mainItem.activeFocus ? DefaultStyle.main1_500_main : DefaultStyle.main2_500_main
        }

        Rectangle {
            id: indicator

            objectName: "indicator"
            visible: mainItem.activeFocus
            color: DefaultStyle.main1_500_main
            height: Utils.getSizeWithScreenRatio(1)
            width: mainItem.inputSize * 0.67
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Utils.getSizeWithScreenRatio(mainItem.inputSize / 8)
        }
    }
}
