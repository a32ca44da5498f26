import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

Control.CheckBox {
    id: mainItem

    hoverEnabled: enabled

    indicator: Item {
        implicitWidth: Utils.getSizeWithScreenRatio(20)
        implicitHeight: Utils.getSizeWithScreenRatio(20)
        x: (mainItem.width - width) / 2
        y: (mainItem.height - height) / 2

        Rectangle {
            objectName: "backgroundArea"
            anchors.fill: parent
            radius: Utils.getSizeWithScreenRatio(3)
            border.width: Utils.getSizeWithScreenRatio(2)
            border.color: mainItem.hovered || mainItem.activeFocus ? DefaultStyle.main1_600 : DefaultStyle.main1_500_main
            color: mainItem.checked ? DefaultStyle.main1_500_main : "transparent"

            EffectImage {
                objectName: "checkMark"
                anchors.fill: parent
                imageSource: AppIcons.check
                colorizationColor: DefaultStyle.grey_0
                visible: mainItem.checked
            }
        }
    }

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
