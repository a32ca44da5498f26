pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox

// A heading over a card of clickable rows. Each entry brings its icon, label, colour, visibility and action; the
// group only lays them out and calls the clicked entry's action.
ColumnLayout {
    id: mainItem

    property string title
    property var entries: []

    spacing: 0

    Text {
        objectName: "actionsGroupTitle"
        Layout.topMargin: Utils.getSizeWithScreenRatio(5)
        text: mainItem.title
        font: Typography.h4
        color: DefaultStyle.main2_600
    }

    Rectangle {
        objectName: "actionsGroupCard"
        Layout.fillWidth: true
        Layout.topMargin: Utils.getSizeWithScreenRatio(9)
        Layout.preferredHeight: entriesColumn.implicitHeight
        color: DefaultStyle.grey_100
        radius: Utils.getSizeWithScreenRatio(15)

        ColumnLayout {
            id: entriesColumn

            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0

            Repeater {
                model: mainItem.entries

                delegate: ColumnLayout {
                    id: entryItem

                    required property var modelData
                    required property int index
                    property bool hovered: entryMouseArea.containsMouse

                    objectName: "actionEntry" + index
                    Layout.fillWidth: true
                    spacing: 0

                    Item {
                        objectName: "actionEntryRow"
                        Layout.fillWidth: true
                        Layout.preferredHeight: entryItem.modelData.visible ? Utils.getSizeWithScreenRatio(56) : 0
                        visible: entryItem.modelData.visible

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: Utils.getSizeWithScreenRatio(17)
                            anchors.rightMargin: Utils.getSizeWithScreenRatio(10)
                            spacing: Utils.getSizeWithScreenRatio(8)

                            EffectImage {
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
                                fillMode: Image.PreserveAspectFit
                                imageSource: entryItem.modelData.icon
                                colorizationColor: entryItem.modelData.color
                            }
                            Text {
                                objectName: "actionEntryLabel"
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignVCenter
                                text: entryItem.modelData.text
                                textFormat: Text.PlainText
                                color: entryItem.modelData.color
                                font: entryItem.hovered ? Typography.p1b : Typography.p1
                            }
                            EffectImage {
                                objectName: "actionEntryArrow"
                                visible: entryItem.modelData.showRightArrow
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
                                fillMode: Image.PreserveAspectFit
                                imageSource: AppIcons.rightArrow
                                colorizationColor: entryItem.modelData.color
                            }
                        }
                        MouseArea {
                            id: entryMouseArea

                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            acceptedButtons: Qt.LeftButton
                            onClicked: entryItem.modelData.action()
                        }
                    }
                    Rectangle {
                        objectName: "actionEntrySeparator"
                        visible: entryItem.index < mainItem.entries.length - 1
                        Layout.fillWidth: true
                        Layout.leftMargin: Utils.getSizeWithScreenRatio(17)
                        Layout.rightMargin: Utils.getSizeWithScreenRatio(13)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
                        color: DefaultStyle.main2_200
                    }
                }
            }
        }
    }
}
