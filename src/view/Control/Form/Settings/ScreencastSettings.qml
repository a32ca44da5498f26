pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox

// Chooses what a call shares, a whole screen or one window, and starts or stops sharing it in a meeting. The choice
// waits in the call's descriptor and goes to the call as soon as this device shares.
ColumnLayout {
    id: mainItem

    property CallGui call
    property ConferenceGui conference: call && call.core ? call.core.conference : null
    property var desc: call ? call.core.videoSourceDescriptor : null
    property bool isLocalScreenSharing: !!conference && conference.core.isLocalScreenSharing
    property bool screenSharingAvailable: !!conference && (!conference.core.isScreenSharingEnabled || isLocalScreenSharing)

    spacing: Utils.getSizeWithScreenRatio(12)

    onIsLocalScreenSharingChanged: {
        if (isLocalScreenSharing)
            call.core.videoSourceDescriptor = desc
    }

    // A choice switches the shared source at once while this device shares.
    function choose(): void {
        if (conference && conference.core.isLocalScreenSharing)
            call.core.videoSourceDescriptor = desc
    }

    component ScreenPreviewLayout: Control.Control {
        id: tile

        required property var modelData
        property int screenIndex
        property bool selected: false
        property bool displayScreen: true
        property real horizontalMargin: 0
        readonly property bool isWindow: !!modelData.windowId && modelData.windowId != 0

        signal clicked

        leftPadding: Utils.getSizeWithScreenRatio(18)
        rightPadding: Utils.getSizeWithScreenRatio(18)
        topPadding: Utils.getSizeWithScreenRatio(13)
        bottomPadding: Utils.getSizeWithScreenRatio(13)

        background: Rectangle {
            anchors.fill: parent
            anchors.leftMargin: tile.horizontalMargin
            anchors.rightMargin: tile.horizontalMargin
            color: tile.selected ? DefaultStyle.main2_100 : DefaultStyle.grey_0
            border.width: Utils.getSizeWithScreenRatio(2)
            border.color: tile.selected ? DefaultStyle.main2_400 : DefaultStyle.main2_200
            radius: Utils.getSizeWithScreenRatio(10)
            MouseArea {
                anchors.fill: parent
                onClicked: tile.clicked()
            }
        }
        contentItem: ColumnLayout {
            spacing: 0
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Image {
                    objectName: "tilePreview"
                    anchors.centerIn: parent
                    cache: false
                    sourceSize.width: parent.width
                    sourceSize.height: parent.height
                    source: tile.isWindow ? "image://window/" + tile.modelData.windowId
                                          : "image://screen/" + tile.modelData.screenIndex
                }
            }
            RowLayout {
                Layout.topMargin: Utils.getSizeWithScreenRatio(6)
                spacing: Utils.getSizeWithScreenRatio(5)
                Image {
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(15)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(15)
                    cache: false
                    sourceSize.width: width
                    sourceSize.height: height
                    visible: tile.isWindow
                    source: tile.isWindow ? "image://window_icon/" + tile.modelData.windowId : ""
                }
                Text {
                    objectName: "tileLabel"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: Utils.getSizeWithScreenRatio(tile.displayScreen ? 14 : 10)
                    maximumLineCount: 1
                    //: "Screen %1"
                    text: tile.isWindow ? tile.modelData.name : qsTr("screencast_settings_screen").arg(tile.screenIndex + 1)
                }
            }
        }
    }

    Text {
        Layout.fillWidth: true
        width: undefined
        font.pixelSize: Utils.getSizeWithScreenRatio(14)
        color: DefaultStyle.main2_500_main
        //: "Please choose the screen or window you would like to share with other participants."
        text: qsTr("screencast_settings_choose_window_text")
    }
    TabBar {
        id: bar

        Layout.fillWidth: true
        spacing: Utils.getSizeWithScreenRatio(40)
        pixelSize: Utils.getSizeWithScreenRatio(16)
        //: "Full screen"
        model: [qsTr("screencast_settings_all_screen_label"),
            //: "Window"
            qsTr("screencast_settings_one_window_label")]
    }
    StackLayout {
        Layout.fillWidth: true
        // The stack follows its shown page's height itself: it does not hear of a change in a page's size.
        Layout.preferredHeight: currentIndex === 0 ? screensLayout.Layout.preferredHeight
                                                   : windowsLayout.Layout.preferredHeight
        currentIndex: bar.currentIndex

        ListView {
            id: screensLayout

            objectName: "screensLayout"
            spacing: Utils.getSizeWithScreenRatio(16)
            readonly property real tileHeight: Utils.getSizeWithScreenRatio(219)

            clip: true
            Layout.fillWidth: true
            // A list only knows the height of the rows it has made: the rows' own height makes room for every screen.
            Layout.preferredHeight: visible && count > 0 ? count * tileHeight + (count - 1) * spacing : 0
            currentIndex: -1
            onVisibleChanged: {
                if (visible)
                    screensList.update()
                else
                    currentIndex = -1
            }
            model: ScreenProxy {
                id: screensList
                mode: ScreenList.SCREENS
            }
            delegate: ScreenPreviewLayout {
                required property int index
                objectName: "screenTile" + index
                horizontalMargin: Utils.getSizeWithScreenRatio(8)
                width: screensLayout.width
                height: screensLayout.tileHeight
                screenIndex: index
                selected: !!mainItem.desc && mainItem.desc.core.screenSharingIndex === index
                onClicked: {
                    screensLayout.currentIndex = index
                    mainItem.desc.core.screenSharingIndex = index
                    mainItem.choose()
                }
            }
        }
        GridView {
            id: windowsLayout

            objectName: "windowsLayout"
            Layout.preferredHeight: visible ? contentHeight : 0
            Layout.fillWidth: true
            clip: true
            currentIndex: -1
            cellWidth: width / 2
            cellHeight: Utils.getSizeWithScreenRatio(112 + 15)
            onVisibleChanged: {
                if (visible)
                    windowsList.update()
                else
                    currentIndex = -1
            }
            model: ScreenProxy {
                id: windowsList
            }
            delegate: Item {
                id: cell

                required property int index
                required property var modelData
                width: windowsLayout.cellWidth
                height: windowsLayout.cellHeight
                ScreenPreviewLayout {
                    objectName: "windowTile" + cell.index
                    anchors.fill: parent
                    anchors.margins: Utils.getSizeWithScreenRatio(7)
                    modelData: cell.modelData
                    displayScreen: false
                    screenIndex: cell.index
                    selected: !!mainItem.desc && mainItem.desc.core.windowId == cell.modelData.windowId
                    onClicked: {
                        windowsLayout.currentIndex = cell.index
                        mainItem.desc.core.windowId = cell.modelData.windowId
                        mainItem.choose()
                    }
                }
            }
        }
    }
    BigButton {
        objectName: "shareButton"
        Layout.preferredHeight: implicitHeight
        style: ButtonStyle.main
        visible: mainItem.screenSharingAvailable
        enabled: mainItem.isLocalScreenSharing || windowsLayout.currentIndex !== -1 || screensLayout.currentIndex !== -1
        text: mainItem.conference && mainItem.conference.core.isLocalScreenSharing
              //: "Stop"
              ? qsTr("stop")
              //: "Share"
              : qsTr("share")
        onClicked: mainItem.conference.core.lToggleScreenSharing()
    }
}
