import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox

// The frame of every side panel of the calls window: a title row with the host's buttons and a close button, or
// a sub-page row with back and validate buttons, above a scrolling area that holds whatever the host loads.
Control.Page {
    id: mainItem

    property alias headerStack: headerStack
    property alias contentLoader: contentLoader
    property alias customHeaderButtons: customButtonLayout.children
    property int contentItemHeight: Math.trunc(scrollview.height)
    property bool closeButtonVisible: true
    property Item firstContentFocusableItem: null
    property Item lastContentFocusableItem: null
    property string headerTitleText
    property string headerSubtitleText
    property string headerValidateButtonText

    signal returnRequested
    signal validateRequested

    clip: true
    topPadding: Utils.getSizeWithScreenRatio(20)
    bottomPadding: Utils.getSizeWithScreenRatio(20)
    leftPadding: Utils.getSizeWithScreenRatio(17)
    rightPadding: Utils.getSizeWithScreenRatio(5)

    background: Rectangle {
        width: mainItem.width
        height: mainItem.height
        color: DefaultStyle.grey_100
        radius: Utils.getSizeWithScreenRatio(15)
    }

    header: Control.Control {
        id: pageHeader
        width: mainItem.width
        height: Utils.getSizeWithScreenRatio(67)
        leftPadding: Utils.getSizeWithScreenRatio(10)
        rightPadding: Utils.getSizeWithScreenRatio(10)
        background: Rectangle {
            width: pageHeader.width
            height: pageHeader.height
            color: DefaultStyle.grey_0
            radius: Utils.getSizeWithScreenRatio(15)
            // Squares the lower corners, so that only the top ones round off with the page's.
            Rectangle {
                y: pageHeader.height / 2
                width: pageHeader.width
                height: pageHeader.height / 2
            }
        }
        contentItem: headerStack

        StackLayout {
            id: headerStack
            objectName: "headerStack"
            RowLayout {
                Layout.alignment: Qt.AlignVCenter
                spacing: Utils.getSizeWithScreenRatio(10)
                Text {
                    objectName: "headerTitle"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    text: mainItem.headerTitleText
                    verticalAlignment: Text.AlignVCenter
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: DefaultStyle.main1_500_main
                    font.pixelSize: Typography.h4.pixelSize
                    font.weight: Typography.h4.weight
                }
                RowLayout {
                    id: customButtonLayout
                    objectName: "customButtonLayout"
                }
                RoundButton {
                    id: closeButton
                    objectName: "closeButton"
                    style: ButtonStyle.noBackground
                    icon.source: AppIcons.closeX
                    visible: mainItem.closeButtonVisible
                    Accessible.name: qsTr("close_name_panel_accessible_button").arg(mainItem.headerTitleText)
                    KeyNavigation.tab: (mainItem.firstContentFocusableItem ? mainItem.firstContentFocusableItem
                                                                           : closeButton.nextItemInFocusChain(true)) as Item
                    onClicked: mainItem.visible = false
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignVCenter
                spacing: Utils.getSizeWithScreenRatio(10)
                Button {
                    objectName: "backButton"
                    style: ButtonStyle.noBackgroundOrange
                    icon.source: AppIcons.leftArrow
                    icon.width: Utils.getSizeWithScreenRatio(24)
                    icon.height: Utils.getSizeWithScreenRatio(24)
                    onClicked: mainItem.returnRequested()
                }
                ColumnLayout {
                    spacing: 0
                    Text {
                        Layout.alignment: Qt.AlignVCenter
                        text: mainItem.headerTitleText
                        color: DefaultStyle.main1_500_main
                        font.pixelSize: Typography.h4.pixelSize
                        font.weight: Typography.h4.weight
                    }
                    Text {
                        Layout.alignment: Qt.AlignVCenter
                        text: mainItem.headerSubtitleText
                        color: DefaultStyle.main2_500_main
                        font.pixelSize: Utils.getSizeWithScreenRatio(12)
                        font.weight: Utils.getSizeWithScreenRatio(300)
                    }
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                SmallButton {
                    objectName: "validateButton"
                    style: ButtonStyle.main
                    text: mainItem.headerValidateButtonText
                    onClicked: mainItem.validateRequested()
                }
            }
        }
    }

    contentItem: scrollview

    // Held by a property of its own rather than declared as a child, which a page would put inside its content.
    readonly property Control.ScrollView scrollArea: Control.ScrollView {
        id: scrollview
        objectName: "scrollview"
        Control.ScrollBar.horizontal.policy: Control.ScrollBar.AlwaysOff
        Control.ScrollBar.vertical: ScrollBar {
            id: scrollbar
            objectName: "scrollbar"
            anchors.top: scrollview.top
            anchors.bottom: scrollview.bottom
            anchors.right: scrollview.right
            visible: contentControl.height > scrollview.height
        }
        Control.Control {
            id: contentControl
            width: scrollview.width
            padding: 0
            rightPadding: scrollbar.width + Utils.getSizeWithScreenRatio(10)
            // The loader sizes itself to its panel: sized by the control, it would hand a newly loaded panel the
            // height of the one before.
            contentItem: loaderFrame

            Item {
                id: loaderFrame

                implicitHeight: contentLoader.height
                // A host, not a loader: the panels are components bound to the window that declares them. It takes
                // its panel's height, as a loader would.
                ComponentHost {
                    id: contentLoader
                    objectName: "contentLoader"
                    width: contentControl.width - contentControl.rightPadding
                    height: item ? item.height : 0
                    fillsHeight: false
                }
            }
        }
    }
}
