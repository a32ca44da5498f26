pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox

// The overview page of a main-layout tab: a list pane on the left and, on the right, the detail stack or, while
// the list is empty, a placeholder that offers to create the first item.
FocusScope {
    id: mainItem

    property string noItemButtonText
    property string newItemIconSource
    property string emptyListText
    property bool showDefaultItem: true
    property color rightPanelColor: DefaultStyle.grey_100
    property alias leftPanelContent: leftPanel.children
    property alias rightPanelStackView: rightPanelStackView
    property alias rightPanel: rightPanel
    property int rightPanelStackTopMargin: 0
    property int rightPanelStackBottomMargin: 0

    signal noItemButtonPressed

    Control.SplitView {
        objectName: "splitView"
        anchors.fill: parent
        anchors.topMargin: Utils.getSizeWithScreenRatio(10)

        handle: Rectangle {
            objectName: "splitHandle"
            implicitWidth: Utils.getSizeWithScreenRatio(6)
            color: handleHover.hovered ? DefaultStyle.main2_200 : DefaultStyle.grey_200

            HoverHandler {
                id: handleHover
            }
        }

        ColumnLayout {
            id: leftPanel

            objectName: "leftPanel"
            spacing: 0
            Control.SplitView.fillHeight: true
            Control.SplitView.preferredWidth: Utils.getSizeWithScreenRatio(404)
            Control.SplitView.minimumWidth: Utils.getSizeWithScreenRatio(200)
            Control.SplitView.maximumWidth: Utils.getSizeWithScreenRatio(500)
        }
        Rectangle {
            id: rightPanel

            objectName: "rightPanel"
            clip: true
            color: mainItem.rightPanelColor
            Control.SplitView.fillWidth: true
            Control.SplitView.fillHeight: true

            StackLayout {
                objectName: "rightPanelLayout"
                anchors.fill: parent
                currentIndex: mainItem.showDefaultItem ? 0 : 1

                // Made only while it shows: most pages open on a list that has items, and the page is made anew at
                // each visit of its tab.
                ComponentHost {
                    active: mainItem.showDefaultItem
                    sourceComponent: Component {
                        ColumnLayout {
                            Item {
                                Layout.fillHeight: true
                            }
                            RowLayout {
                                Item {
                                    Layout.fillWidth: true
                                }
                                ColumnLayout {
                                    spacing: Utils.getSizeWithScreenRatio(30)

                                    Image {
                                        Layout.alignment: Qt.AlignHCenter
                                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(359)
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(314)
                                        fillMode: Image.PreserveAspectFit
                                        source: AppIcons.noItemImage
                                    }
                                    Text {
                                        objectName: "emptyListText"
                                        Layout.alignment: Qt.AlignHCenter
                                        text: mainItem.emptyListText
                                        font.pixelSize: Typography.h3.pixelSize
                                        font.weight: Typography.h3.weight
                                    }
                                    BigButton {
                                        objectName: "noItemButton"
                                        Layout.alignment: Qt.AlignHCenter
                                        icon.source: mainItem.newItemIconSource
                                        style: ButtonStyle.main
                                        text: mainItem.noItemButtonText
                                        spacing: Utils.getSizeWithScreenRatio(8)
                                        onPressed: mainItem.noItemButtonPressed()
                                    }
                                }
                                Item {
                                    Layout.fillWidth: true
                                }
                            }
                            Item {
                                Layout.fillHeight: true
                            }
                        }
                    }
                }
                Control.StackView {
                    id: rightPanelStackView

                    objectName: "rightPanelStackView"
                    visible: false
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.topMargin: mainItem.rightPanelStackTopMargin
                    Layout.bottomMargin: mainItem.rightPanelStackBottomMargin
                }
            }
        }
    }
}
