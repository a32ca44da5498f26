pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// The header of one call-history entry: picture, name, address and presence, then either the meeting's join button
// or the call, message and video-call actions, and under it the caller's own detail content.
ColumnLayout {
    id: mainItem

    property var callHistoryGui
    property FriendGui contact: null
    property ConferenceInfoGui conferenceInfo: callHistoryGui ? callHistoryGui.core.conferenceInfo : null
    property bool isConference: !!conferenceInfo
    property string contactAddress: specificAddress !== "" ? specificAddress
                                  : contact && contact.core.defaultAddress ? contact.core.defaultAddress : ""
    property VariantObject computedContactNameObj: UtilsCpp.getDisplayName(contactAddress)
    property string computedContactName: computedContactNameObj ? computedContactNameObj.value : ""
    property string contactName: contact ? contact.core.fullName
                               : callHistoryGui ? callHistoryGui.core.displayName : computedContactName
    property string specificAddress: ""
    property alias buttonContent: rightButton.data
    property alias detailContent: detailControl.data

    spacing: Utils.getSizeWithScreenRatio(30)

    ColumnLayout {
        spacing: Utils.getSizeWithScreenRatio(13)

        Item {
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
            Layout.preferredHeight: detailAvatar.height
            Layout.alignment: Qt.AlignHCenter

            Avatar {
                id: detailAvatar

                objectName: "detailAvatar"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Utils.getSizeWithScreenRatio(100)
                height: Utils.getSizeWithScreenRatio(100)
                contact: mainItem.contact || null
                isConference: !!mainItem.conferenceInfo
                displayNameVal: mainItem.contactName
                secured: securityLevel === ParlovoxEnums.SecurityLevel.EndToEndEncryptedAndVerified
            }
            Item {
                id: rightButton

                anchors.right: parent.right
                anchors.rightMargin: Utils.getSizeWithScreenRatio(20)
                anchors.verticalCenter: detailAvatar.verticalCenter
                width: Utils.getSizeWithScreenRatio(30)
                height: Utils.getSizeWithScreenRatio(30)
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
            spacing: Utils.getSizeWithScreenRatio(5)

            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(2)
                Text {
                    objectName: "detailName"
                    Layout.preferredWidth: implicitWidth
                    Layout.alignment: Qt.AlignHCenter
                    horizontalAlignment: Text.AlignHCenter
                    maximumLineCount: 1
                    text: detailAvatar.displayNameVal
                    font.pixelSize: Typography.p1.pixelSize
                    font.weight: Typography.p1.weight
                }
                Text {
                    objectName: "detailAddress"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignHCenter
                    horizontalAlignment: Text.AlignHCenter
                    visible: mainItem.specificAddress !== ""
                    text: SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(mainItem.specificAddress)
                                                       : mainItem.specificAddress
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    font.pixelSize: Utils.getSizeWithScreenRatio(12)
                    font.weight: Utils.getSizeWithScreenRatio(300)
                }
            }
            Text {
                objectName: "presenceText"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignHCenter
                horizontalAlignment: Text.AlignHCenter
                visible: !!mainItem.contact
                text: mainItem.contact ? mainItem.contact.core.presenceStatus : ""
                color: mainItem.contact ? mainItem.contact.core.presenceColor : "transparent"
                font.pixelSize: Utils.getSizeWithScreenRatio(12)
                font.weight: Utils.getSizeWithScreenRatio(300)
            }
        }
    }
    MediumButton {
        objectName: "joinButton"
        Layout.alignment: Qt.AlignHCenter
        style: ButtonStyle.grey
        visible: mainItem.isConference && SettingsCpp.disableMeetingsFeature !== true
        //: "Join meeting"
        text: qsTr("meeting_info_join_title")
        onClicked: {
            if (!mainItem.conferenceInfo)
                return
            const callsWindow = UtilsCpp.getOrCreateCallsWindow()
            if (!callsWindow)
                return
            callsWindow.setupConference(mainItem.conferenceInfo)
            UtilsCpp.smartShowWindow(callsWindow)
        }
    }
    RowLayout {
        objectName: "actionRow"
        Layout.alignment: Qt.AlignHCenter
        Layout.fillWidth: true
        Layout.preferredHeight: childrenRect.height
        spacing: Utils.getSizeWithScreenRatio(72)
        visible: !mainItem.isConference

        LabelButton {
            objectName: "callAction"
            button.icon.source: AppIcons.phone
            button.icon.width: Utils.getSizeWithScreenRatio(24)
            button.icon.height: Utils.getSizeWithScreenRatio(24)
            //: "Call"
            label: qsTr("contact_call_action")
            button.onClicked: {
                if (mainItem.specificAddress === "")
                    (mainItem.Window.window as MainWindow).startCallWithContact(mainItem.contact, false, mainItem)
                else
                    UtilsCpp.createCall(mainItem.specificAddress)
            }
        }
        LabelButton {
            objectName: "messageAction"
            visible: SettingsCpp.disableChatFeature !== true
            button.icon.source: AppIcons.chatTeardropText
            button.icon.width: Utils.getSizeWithScreenRatio(24)
            button.icon.height: Utils.getSizeWithScreenRatio(24)
            //: "Message"
            label: qsTr("contact_message_action")
            button.onClicked: {
                console.debug("[CallHistoryLayout] Open conversation")
                if (mainItem.specificAddress === "") {
                    (mainItem.Window.window as MainWindow).sendMessageToContact(mainItem.contact, null)
                } else {
                    console.log("specific address", mainItem.specificAddress)
                    (mainItem.Window.window as MainWindow).displayChatPage(mainItem.specificAddress)
                }
            }
        }
        LabelButton {
            objectName: "videoCallAction"
            visible: SettingsCpp.videoEnabled !== false
            button.icon.source: AppIcons.videoCamera
            button.icon.width: Utils.getSizeWithScreenRatio(24)
            button.icon.height: Utils.getSizeWithScreenRatio(24)
            //: "Video call"
            label: qsTr("contact_video_call_action")
            button.onClicked: {
                if (mainItem.specificAddress === "")
                    (mainItem.Window.window as MainWindow).startCallWithContact(mainItem.contact, true, mainItem)
                else
                    UtilsCpp.createCall(mainItem.specificAddress, {"localVideoEnabled": true})
            }
        }
    }
    ColumnLayout {
        id: detailControl

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Utils.getSizeWithScreenRatio(30)
    }
}
