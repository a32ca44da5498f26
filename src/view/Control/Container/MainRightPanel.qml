import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// The frame of the large panels on the right of the main window: a white header band whose shadow falls on the
// coloured content area below it.
ColumnLayout {
    id: mainItem

    property color panelColor: DefaultStyle.grey_100
    property alias headerContentItem: rightPanelHeader.contentItem
    property alias content: rightPanelContent.children
    property alias header: rightPanelHeader

    spacing: 0

    Control.Control {
        id: rightPanelHeader

        Layout.fillWidth: true
        z: rightPanelContent.z + 1
        topPadding: Utils.getSizeWithScreenRatio(30)
        bottomPadding: Utils.getSizeWithScreenRatio(24)
        leftPadding: Utils.getSizeWithScreenRatio(32)
        rightPadding: Utils.getSizeWithScreenRatio(32)

        // Not deferred: the shadow inside finds its source by name.
        background: backgroundFace
        readonly property Item _backgroundFace: Item {
            id: backgroundFace

            anchors.fill: parent

            Rectangle {
                id: bg

                anchors.fill: parent
                color: DefaultStyle.grey_0
            }
            ShadowEffect {
                anchors.fill: bg
                source: bg
                color: DefaultStyle.grey_1000
                opacity: 0.05
                transparentBorder: true
                radius: Utils.getSizeWithScreenRatio(10)
                samples: 21
                verticalOffset: Utils.getSizeWithScreenRatio(10)
            }
        }
    }
    Rectangle {
        id: rightPanelContent

        color: mainItem.panelColor
        Layout.fillWidth: true
        Layout.fillHeight: true

        MouseArea {
            anchors.fill: parent
            onClicked: rightPanelContent.forceActiveFocus()
        }
    }
}
