pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox
import CustomControls 1.0

// The horizontal tab bar, one tab per text of `model`; tabs keep their text's width and the row flicks when they
// do not fit.
Control.TabBar {
    id: mainItem

    property var model
    property real pixelSize: Typography.h3.pixelSize
    property real textWeight: Typography.h3.weight
    property int capitalization: Font.Capitalize

    wheelEnabled: true

    background: Item {
        anchors.fill: parent

        Rectangle {
            objectName: "baseLine"
            height: Utils.getSizeWithScreenRatio(4)
            width: parent.width
            anchors.bottom: parent.bottom
            color: DefaultStyle.grey_200
        }
    }

    // One tab per position, so that new labels of as many tabs (counts that change) keep the chosen tab.
    Repeater {
        model: mainItem.model ? mainItem.model.length : 0

        Control.TabButton {
            id: tabButton

            required property int index
            readonly property string label: mainItem.model && index < mainItem.model.length ? mainItem.model[index] : ""
            property bool shadowEnabled: activeFocus || hovered
            property bool keyboardFocus: FocusHelper.keyboardFocus
            readonly property bool current: mainItem.currentIndex === index

            objectName: "tab" + index
            width: implicitWidth
            activeFocusOnTab: true
            hoverEnabled: true
            Accessible.name: label

            ToolTip {
                visible: (tabButton.contentItem as Text).truncated && tabButton.hovered
                delay: 1000
                text: tabButton.label
            }

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                cursorShape: tabButton.hovered ? Qt.PointingHandCursor : Qt.ArrowCursor
            }

            // Made with the tab, not deferred: its shadow follows the bar by its name.
            background: tabFace
            readonly property Item _tabFace: Item {
                id: tabFace

                anchors.fill: parent

                Rectangle {
                    id: tabBackground

                    objectName: "tabBar"
                    visible: tabButton.current || tabButton.hovered
                    height: Utils.getSizeWithScreenRatio(5)
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    color: tabButton.current ? DefaultStyle.main1_500_main : DefaultStyle.main2_400
                }

                ShadowEffect {

                    z: -1
                    objectName: "tabShadow"
                    anchors.fill: tabBackground
                    source: tabBackground
                    transparentBorder: true
                    radius: 3.2
                    samples: 9
                    color: DefaultStyle.grey_1000
                    opacity: tabButton.shadowEnabled ? 0.5 : 0.0
                    enabled: tabButton.shadowEnabled
                    visible: (tabButton.current || tabButton.hovered) && tabButton.shadowEnabled
                }

                Rectangle {
                    objectName: "focusFrame"
                    visible: tabButton.keyboardFocus
                    width: parent.width
                    height: parent.height
                    color: "transparent"
                    border.color: "black"
                    border.width: 3
                }
            }

            contentItem: Text {
                objectName: "tabText"
                width: implicitWidth
                textFormat: Text.RichText
                font.pixelSize: mainItem.pixelSize
                font.weight: mainItem.textWeight
                font.capitalization: mainItem.capitalization
                color: tabButton.current ? DefaultStyle.main2_600 : DefaultStyle.main2_400
                maximumLineCount: 1
                elide: Text.ElideRight
                // Texts from outside (message reactions, delivery states) are escaped: markup shows as typed.
                text: Utils.unscapeHtml(tabButton.label)
                bottomPadding: Utils.getSizeWithScreenRatio(5)
            }
        }
    }
}
