import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// A radio ring that holds a dot while checked; the page supplies what stands beside it.
Control.RadioButton {
    id: mainItem

    property color color
    property real indicatorSize: Utils.getSizeWithScreenRatio(16)
    property bool shadowEnabled: activeFocus || hovered
    // Kept for the pages that set it: whether a click checks follows `checkable` alone.
    property bool checkOnClick: true

    MouseArea {
        id: mouseArea

        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    // Not deferred: the shadow inside finds its source by name.
    indicator: indicatorFace
    readonly property Item _indicatorFace: Item {
        id: indicatorFace

        objectName: "indicator"
        implicitWidth: mainItem.indicatorSize
        implicitHeight: mainItem.indicatorSize
        // Anchored once the control holds it: until then the control is not its parent.
        anchors.verticalCenter: parent ? mainItem.verticalCenter : undefined

        Rectangle {
            id: backgroundArea

            objectName: "ring"
            anchors.fill: parent
            radius: mainItem.indicatorSize / 2
            color: "transparent"
            border.width: Utils.getSizeWithScreenRatio(2)
            border.color: mainItem.color

            Rectangle {
                objectName: "dot"
                width: backgroundArea.width / 2
                height: backgroundArea.height / 2
                x: backgroundArea.width / 4
                y: backgroundArea.width / 4
                radius: width / 2
                color: mainItem.color
                visible: mainItem.checked
            }
        }

        ShadowEffect {

            z: -1
            objectName: "shadow"
            anchors.fill: backgroundArea
            source: backgroundArea
            enabled: mainItem.shadowEnabled
            visible: mainItem.shadowEnabled
            transparentBorder: true
            radius: 3.2
            samples: 9
            color: DefaultStyle.grey_1000
            opacity: mainItem.shadowEnabled ? 0.5 : 0.0
        }
    }
}
