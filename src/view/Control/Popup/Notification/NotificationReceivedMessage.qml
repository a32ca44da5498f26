import QtQuick
import QtQuick.Layouts
import ConstantsCpp 1.0
import UtilsCpp 1.0
import Parlovox

// New messages on every screen: the conversation, the sender in a group and a preview. A click opens the
// conversation in the main window; the cross closes only this card.
Notification {
    id: mainItem

    property ChatGui chat: notificationData && notificationData.chat ? notificationData.chat : null
    property string avatarUri: notificationData && notificationData.avatarUri ? notificationData.avatarUri : ""
    property string chatRoomName: notificationData && notificationData.chatRoomName ? notificationData.chatRoomName : ""
    property string remoteAddress: notificationData && notificationData.remoteAddress ? notificationData.remoteAddress : ""
    property string remoteSipAddress: notificationData && notificationData.remoteSipAddress ? notificationData.remoteSipAddress : ""
    property string chatRoomAddress: notificationData && notificationData.chatRoomAddress ? notificationData.chatRoomAddress : ""
    property bool isGroupChat: notificationData && notificationData.isGroupChat ? true : false
    property string message: notificationData && notificationData.message ? notificationData.message : ""

    radius: Utils.getSizeWithScreenRatio(10)
    backgroundColor: DefaultStyle.grey_600
    backgroundOpacity: 0.8
    overriddenWidth: Utils.getSizeWithScreenRatio(400)
    // The card's own size: its height is held to the window's, which would keep both at the first one.
    overriddenHeight: content.implicitHeight

    // Every screen's card of one message shares the conversation object: opening it closes them all.
    Connections {
        enabled: !!mainItem.chat
        target: mainItem.chat ? mainItem.chat.core : null
        ignoreUnknownSignals: true

        function onMessageOpen() {
            mainItem.close();
        }
    }

    Popup {
        id: content

        objectName: "content"
        visible: mainItem.visible
        width: parent.width
        leftPadding: Utils.getSizeWithScreenRatio(18)
        rightPadding: Utils.getSizeWithScreenRatio(18)
        topPadding: Utils.getSizeWithScreenRatio(32)
        bottomPadding: Utils.getSizeWithScreenRatio(18)

        // Not deferred: what is inside is found by name.
        background: content.backgroundFace
        readonly property Item backgroundFace: Item {
            anchors.fill: parent

            RowLayout {
                anchors.top: parent.top
                anchors.topMargin: Utils.getSizeWithScreenRatio(9)
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Utils.getSizeWithScreenRatio(4)

                Image {
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(12)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(12)
                    source: AppIcons.logo
                }

                Text {
                    objectName: "productName"
                    text: ConstantsCpp.ApplicationName
                    color: DefaultStyle.grey_0
                    font.pixelSize: Utils.getSizeWithScreenRatio(12)
                    font.weight: Typography.b3.weight
                    font.capitalization: Font.Capitalize
                }
            }

            Button {
                objectName: "closeButton"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: Utils.getSizeWithScreenRatio(9)
                anchors.rightMargin: Utils.getSizeWithScreenRatio(12)
                width: Utils.getSizeWithScreenRatio(14)
                height: Utils.getSizeWithScreenRatio(14)
                padding: 0
                z: mousearea.z + 1
                background: Item {}
                icon.source: AppIcons.closeX
                icon.width: Utils.getSizeWithScreenRatio(14)
                icon.height: Utils.getSizeWithScreenRatio(14)
                contentImageColor: DefaultStyle.grey_0
                onPressed: mainItem.close()
            }

            MouseArea {
                id: mousearea

                objectName: "mousearea"
                anchors.fill: parent
                onClicked: {
                    UtilsCpp.openChat(mainItem.chat);
                    mainItem.close();
                }
            }
        }

        contentItem: ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(9)

            RowLayout {
                spacing: Utils.getSizeWithScreenRatio(14)

                Avatar {
                    // Looked up by the sender's address alone: a display name picks no contact's picture.
                    property VariantObject contactObj: mainItem.remoteSipAddress.length > 0 ? UtilsCpp.findFriendByAddress(mainItem.remoteSipAddress) : null

                    objectName: "avatarCell"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(60)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(60)
                    contact: contactObj && contactObj.value ? contactObj.value : null
                    displayNameVal: mainItem.avatarUri
                }

                ColumnLayout {
                    spacing: 0

                    Text {
                        objectName: "chatRoomName"
                        Layout.fillWidth: true
                        text: mainItem.chatRoomName
                        color: DefaultStyle.grey_100
                        maximumLineCount: 1
                        font.pixelSize: Typography.h4.pixelSize
                        font.weight: Typography.h4.weight
                        font.capitalization: Font.Capitalize
                    }

                    Text {
                        objectName: "sender"
                        Layout.fillWidth: true
                        visible: mainItem.isGroupChat
                        text: mainItem.remoteAddress
                        color: DefaultStyle.main2_100
                        maximumLineCount: 1
                        font.pixelSize: Typography.p4.pixelSize
                        font.weight: Typography.p4.weight
                    }

                    Text {
                        objectName: "preview"
                        Layout.fillWidth: true
                        text: mainItem.message
                        maximumLineCount: 2
                        color: DefaultStyle.grey_300
                        font.pixelSize: Typography.p1s.pixelSize
                        font.weight: Typography.p1s.weight
                    }
                }
            }
        }
    }
}
