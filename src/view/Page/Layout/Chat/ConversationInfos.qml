pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// The conversation's identity (avatar, title or editable subject, address, presence), its actions (call, mute,
// meeting or contact) and, below, its participants, shared files and other actions. What it opens elsewhere it
// asks for with its signals; the conversation itself changes only through its core's requests.
ColumnLayout {
    id: mainItem

    property ChatGui chatGui
    property VariantObject contactObj: chatGui ? UtilsCpp.findFriendByAddress(mainItem.chatGui.core.peerAddress) : null
    property FriendGui contact: contactObj && contactObj.value ? contactObj.value : null
    property bool isAppFriend: !!contact && contact.core.isAppFriend
    property bool isGroup: !!chatGui && chatGui.core.isGroupChat
    readonly property string _roomAddress: chatGui && chatGui.core ? chatGui.core.chatRoomAddress || "" : ""

    signal ephemeralSettingsRequested
    signal showSharedFilesRequested(bool showMedias)
    signal manageParticipantsRequested
    signal oneOneCall(bool video)
    signal groupCall

    spacing: 0

    Avatar {
        id: avatar

        objectName: "infosAvatar"
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Utils.getSizeWithScreenRatio(100)
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(100)
        contact: mainItem.contact
        displayNameVal: mainItem.chatGui ? mainItem.chatGui.core.avatarUri : ""
        secured: !!mainItem.chatGui && mainItem.chatGui.core.isSecured

        PopupButton {
            id: debugButton

            objectName: "roomAddressButton"
            z: avatar.z + 1
            anchors.right: parent.right
            anchors.top: parent.top
            icon.source: ""
            hoverEnabled: false
            // Only a right press held on the corner opens it: an ordinary click never shows the room address.
            MouseArea {
                z: debugButton.z + 1
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onPressAndHold: mouse => {
                    if (mouse.button === Qt.RightButton)
                        debugButton.popup.open();
                }
            }
            popup.contentItem: RowLayout {
                Text {
                    objectName: "roomAddressText"
                    text: mainItem._roomAddress
                    textFormat: Text.PlainText
                }
                SmallButton {
                    objectName: "roomAddressCopyButton"
                    icon.source: AppIcons.copy
                    style: ButtonStyle.noBackground
                    onClicked: {
                        UtilsCpp.copyToClipboard(mainItem._roomAddress);
                        debugButton.close();
                    }
                }
            }
        }
    }

    // A host, not a loader: the title components are bound to this file.
    ComponentHost {
        id: titleLayout

        objectName: "titleLayout"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Utils.getSizeWithScreenRatio(11)
        sourceComponent: mainItem.isGroup ? groupTitleContent : oneOneTitleContent
    }

    Component {
        id: oneOneTitleContent

        // The text keeps its own size inside a frame the host sizes: a text's implicit width, measured as it is
        // first read, would otherwise change within the host's own binding on it.
        Item {
            implicitWidth: oneOneTitle.width
            implicitHeight: oneOneTitle.height

            Text {
                id: oneOneTitle

                objectName: "oneOneTitle"
                text: mainItem.chatGui ? mainItem.chatGui.core.title || "" : ""
                textFormat: Text.PlainText
                font: Typography.p1
                color: DefaultStyle.main2_700
            }
        }
    }

    Component {
        id: groupTitleContent

        RowLayout {
            id: titleMainItem

            property bool isEditingSubject: false
            property bool canEditSubject: mainItem.chatGui.core.meAdmin && mainItem.chatGui.core.isGroupChat

            function saveSubject(): void {
                mainItem.chatGui.core.lSetSubject(title.text);
            }

            function toggleEditing(): void {
                if (isEditingSubject)
                    saveSubject();
                isEditingSubject = !isEditingSubject;
                // The keys go to the subject at once, its cursor after the last letter, as a click into it would.
                if (isEditingSubject) {
                    title.forceActiveFocus();
                    title.cursorPosition = title.length;
                }
            }

            objectName: "groupTitle"

            Item {
                visible: titleMainItem.canEditSubject
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(18)
            }
            Rectangle {
                objectName: "subjectFrame"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(150)
                Layout.preferredHeight: title.contentHeight
                color: "transparent"
                border.width: 1
                border.color: titleMainItem.isEditingSubject ? DefaultStyle.main1_500_main : "transparent"
                radius: Utils.getSizeWithScreenRatio(4)

                // A subject comes from whoever set it: it is shown as it was typed, never as markup.
                Text {
                    objectName: "subjectText"
                    anchors.fill: parent
                    anchors.margins: 6
                    visible: !titleMainItem.isEditingSubject
                    text: UtilsCpp.encodeEmojiToQmlRichFormat(mainItem.chatGui.core.title) || ""
                    textFormat: Text.PlainText
                    color: DefaultStyle.main2_700
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: Typography.p1
                }
                TextEdit {
                    id: title

                    objectName: "subjectEditor"
                    anchors.fill: parent
                    anchors.margins: 6
                    visible: titleMainItem.isEditingSubject
                    enabled: titleMainItem.isEditingSubject
                    text: mainItem.chatGui.core.title || ""
                    textFormat: TextEdit.PlainText
                    font: Typography.p1
                    color: DefaultStyle.main2_700
                    wrapMode: TextEdit.Wrap
                    horizontalAlignment: TextEdit.AlignHCenter
                    verticalAlignment: TextEdit.AlignVCenter
                    Keys.onReturnPressed: titleMainItem.toggleEditing()
                    Keys.onEnterPressed: titleMainItem.toggleEditing()
                }
            }
            Item {
                visible: titleMainItem.canEditSubject
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(18)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(18)
                Layout.alignment: Qt.AlignVCenter

                EffectImage {
                    anchors.fill: parent
                    fillMode: Image.PreserveAspectFit
                    imageSource: titleMainItem.isEditingSubject ? AppIcons.check : AppIcons.pencil
                    colorizationColor: titleMainItem.isEditingSubject ? DefaultStyle.main1_500_main : DefaultStyle.main2_500_main
                }
                MouseArea {
                    id: editMouseArea

                    objectName: "subjectEditButton"
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: titleMainItem.toggleEditing()
                }
            }
        }
    }

    Text {
        objectName: "addressLine"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Utils.getSizeWithScreenRatio(5)
        text: !mainItem.chatGui ? "" : SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(mainItem.chatGui.core.peerAddress) : mainItem.chatGui.core.peerAddress
        textFormat: Text.PlainText
        font: Typography.p3
        color: DefaultStyle.main2_700
    }

    Text {
        objectName: "presenceLine"
        visible: !!mainItem.contact
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Utils.getSizeWithScreenRatio(5)
        text: mainItem.contact ? mainItem.contact.core.presenceStatus : ""
        color: mainItem.contact ? mainItem.contact.core.presenceColor : "transparent"
        font: Typography.p3
    }

    RowLayout {
        objectName: "infosActionRow"
        visible: !!mainItem.chatGui && !mainItem.chatGui.core.isReadOnly
        spacing: Utils.getSizeWithScreenRatio(10)
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Utils.getSizeWithScreenRatio(30)
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(110)
        Layout.minimumHeight: Utils.getSizeWithScreenRatio(110)

        LabelButton {
            objectName: "infosCallButton"
            text.Layout.fillWidth: true
            text.horizontalAlignment: Text.AlignHCenter
            text.wrapMode: Text.Wrap
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(130)
            Layout.maximumWidth: Utils.getSizeWithScreenRatio(130)
            button.icon.width: Utils.getSizeWithScreenRatio(24)
            button.icon.height: Utils.getSizeWithScreenRatio(24)
            button.icon.source: AppIcons.phone
            //: "Call"
            label: qsTr("one_one_infos_call")
            button.onClicked: {
                if (mainItem.isGroup)
                    mainItem.groupCall();
                else
                    mainItem.oneOneCall(false);
            }
        }
        LabelButton {
            objectName: "infosMuteButton"
            readonly property bool muted: !!mainItem.chatGui && mainItem.chatGui.core.muted

            text.Layout.fillWidth: true
            text.horizontalAlignment: Text.AlignHCenter
            text.wrapMode: Text.Wrap
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(130)
            Layout.maximumWidth: Utils.getSizeWithScreenRatio(130)
            button.icon.width: Utils.getSizeWithScreenRatio(24)
            button.icon.height: Utils.getSizeWithScreenRatio(24)
            button.icon.source: muted ? AppIcons.bell : AppIcons.bellSlash
            //: "Unmute"
            label: muted ? qsTr("one_one_infos_unmute")
                           //: "Mute"
                         : qsTr("one_one_infos_mute")
            button.onClicked: mainItem.chatGui.core.muted = !mainItem.chatGui.core.muted
        }
        LabelButton {
            objectName: "infosThirdButton"
            visible: !mainItem.isGroup || !SettingsCpp.disableMeetingsFeature
            text.Layout.fillWidth: true
            text.horizontalAlignment: Text.AlignHCenter
            text.wrapMode: Text.Wrap
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(130)
            Layout.maximumWidth: Utils.getSizeWithScreenRatio(130)
            button.icon.width: Utils.getSizeWithScreenRatio(24)
            button.icon.height: Utils.getSizeWithScreenRatio(24)
            button.icon.source: mainItem.isGroup ? AppIcons.videoconference : mainItem.isAppFriend ? AppIcons.adressBook : AppIcons.plusCircle
            label: mainItem.isGroup
                   //: "Schedule a meeting"
                   ? qsTr("group_infos_meeting")
                   : mainItem.isAppFriend
                     //: "Show contact"
                     ? qsTr("one_one_infos_open_contact")
                     //: "Create contact"
                     : qsTr("one_one_infos_create_contact")
            button.onClicked: {
                if (mainItem.isGroup) {
                    // The local user is no invitee of its own meeting.
                    const addresses = [];
                    const participants = mainItem.chatGui.core.participants;
                    for (let i = 0; i < participants.length; ++i)
                        if (!participants[i].core.isMe)
                            addresses.push(participants[i].core.sipAddress);
                    UtilsCpp.getMainWindow().scheduleMeeting(mainItem.chatGui.core.title, addresses);
                } else if (mainItem.isAppFriend) {
                    UtilsCpp.getMainWindow().displayContactPage(mainItem.contact.core.defaultAddress);
                } else {
                    UtilsCpp.getMainWindow().displayCreateContactPage("", mainItem.chatGui.core.peerAddress);
                }
            }
        }
    }

    Control.ScrollView {
        id: scrollView

        objectName: "infosScrollView"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.topMargin: Utils.getSizeWithScreenRatio(30)
        Layout.leftMargin: Utils.getSizeWithScreenRatio(15)
        clip: true
        contentWidth: availableWidth
        Control.ScrollBar.vertical: ScrollBar {
            id: scrollbar

            objectName: "infosScrollBar"
            anchors.top: scrollView.top
            anchors.bottom: scrollView.bottom
            anchors.right: scrollView.right
            visible: scrollView.contentHeight > scrollView.height
        }

        ColumnLayout {
            width: scrollView.width - scrollbar.width - Utils.getSizeWithScreenRatio(5)
            spacing: 0

            ComponentHost {
                id: participantLoader

                objectName: "participantLoader"
                Layout.fillWidth: true
                fillsHeight: false
                active: mainItem.isGroup
                sourceComponent: GroupChatInfoParticipants {
                    //: "Participants (%1)"
                    title: qsTr("group_infos_participants").arg(mainItem.chatGui.core.participants.length)
                    participants: mainItem.chatGui.core.participants
                    chatGui: mainItem.chatGui
                    onManageParticipantsRequested: mainItem.manageParticipantsRequested()
                }
            }
            Connections {
                target: mainItem.chatGui ? mainItem.chatGui.core : null

                function onParticipantsChanged(): void {
                    if (!mainItem.isGroup)
                        return;
                    participantLoader.active = false;
                    participantLoader.active = true;
                }
            }

            ChatInfoActionsGroup {
                objectName: "mediaDocsGroup"
                Layout.fillWidth: true
                Layout.topMargin: Utils.getSizeWithScreenRatio(30)
                //: "Medias & documents"
                title: qsTr("group_infos_media_docs")
                entries: [{
                        "icon": AppIcons.photo,
                        "visible": true,
                        //: "Shared medias"
                        "text": qsTr("group_infos_shared_medias"),
                        "color": DefaultStyle.main2_600,
                        "showRightArrow": true,
                        "action": function () {
                            mainItem.showSharedFilesRequested(true);
                        }
                    }, {
                        "icon": AppIcons.pdf,
                        "visible": true,
                        //: "Shared documents"
                        "text": qsTr("group_infos_shared_docs"),
                        "color": DefaultStyle.main2_600,
                        "showRightArrow": true,
                        "action": function () {
                            mainItem.showSharedFilesRequested(false);
                        }
                    }]
            }

            ChatInfoActionsGroup {
                readonly property bool readOnly: !!mainItem.chatGui && mainItem.chatGui.core.isReadOnly
                // Plain messages carry no lifetime: the peer would keep them.
                readonly property bool keepsLifetimes: !mainItem.chatGui || mainItem.chatGui.core.plainMessages !== true
                readonly property bool ephemeralEnabled: !!mainItem.chatGui && mainItem.chatGui.core.ephemeralEnabled
                readonly property int ephemeralLifetime: mainItem.chatGui ? mainItem.chatGui.core.ephemeralLifetime : 0

                objectName: "otherActionsGroup"
                Layout.fillWidth: true
                Layout.topMargin: Utils.getSizeWithScreenRatio(17)
                //: "Other actions"
                title: qsTr("group_infos_other_actions")
                entries: mainItem.isGroup ? [{
                        "icon": AppIcons.clockCountDown,
                        "visible": !readOnly,
                        //: "Ephemeral messages : "
                        "text": ephemeralEnabled ? qsTr("group_infos_ephemerals") + UtilsCpp.getEphemeralFormatedTime(ephemeralLifetime)
                                                   //: "Enable ephemeral messages"
                                                 : qsTr("group_infos_enable_ephemerals"),
                        "color": DefaultStyle.main2_600,
                        "showRightArrow": false,
                        "action": function () {
                            mainItem.ephemeralSettingsRequested();
                        }
                    }, {
                        "icon": AppIcons.signOut,
                        "visible": !readOnly,
                        //: "Leave Chat Room"
                        "text": qsTr("group_infos_leave_room"),
                        "color": DefaultStyle.main2_600,
                        "showRightArrow": false,
                        "action": function () {
                            const chatGui = mainItem.chatGui;
                            //: "Leave Chat Room ?"
                            (mainItem.Window.window as AbstractWindow).showConfirmationLambdaPopup(qsTr("group_infos_leave_room_toast_title"),
                                                                   //: "All the messages will be removed from the chat room. Do you want to continue ?"
                                                                   qsTr("group_infos_leave_room_toast_message"), "", function (confirmed) {
                                                                       if (confirmed)
                                                                           chatGui.core.lLeave();
                                                                   });
                        }
                    }, {
                        "icon": AppIcons.trashCan,
                        "visible": true,
                        //: "Delete history"
                        "text": qsTr("group_infos_delete_history"),
                        "color": DefaultStyle.danger_500_main,
                        "showRightArrow": false,
                        "action": function () {
                            const chatGui = mainItem.chatGui;
                            //: "Delete history ?"
                            (mainItem.Window.window as AbstractWindow).showConfirmationLambdaPopup(qsTr("group_infos_delete_history_toast_title"),
                                                                   //: "All the messages will be removed from the chat room. Do you want to continue ?"
                                                                   qsTr("group_infos_delete_history_toast_message"), "", function (confirmed) {
                                                                       if (confirmed)
                                                                           chatGui.core.lDeleteHistory();
                                                                   });
                        }
                    }] : [{
                        "icon": AppIcons.clockCountDown,
                        "visible": !readOnly && keepsLifetimes,
                        //: "Ephemeral messages : "
                        "text": ephemeralEnabled ? qsTr("one_one_infos_ephemerals") + UtilsCpp.getEphemeralFormatedTime(ephemeralLifetime)
                                                   //: "Enable ephemeral messages"
                                                 : qsTr("one_one_infos_enable_ephemerals"),
                        "color": DefaultStyle.main2_600,
                        "showRightArrow": false,
                        "action": function () {
                            mainItem.ephemeralSettingsRequested();
                        }
                    }, {
                        "icon": AppIcons.trashCan,
                        "visible": true,
                        //: "Delete history"
                        "text": qsTr("one_one_infos_delete_history"),
                        "color": DefaultStyle.danger_500_main,
                        "showRightArrow": false,
                        "action": function () {
                            const chatGui = mainItem.chatGui;
                            //: "Delete history ?"
                            (mainItem.Window.window as AbstractWindow).showConfirmationLambdaPopup(qsTr("one_one_infos_delete_history_toast_title"),
                                                                   //: "All the messages will be removed from the chat room. Do you want to continue ?"
                                                                   qsTr("one_one_infos_delete_history_toast_message"), "", function (confirmed) {
                                                                       if (confirmed)
                                                                           chatGui.core.lDeleteHistory();
                                                                   });
                        }
                    }]
            }
        }
    }

    Item {
        Layout.fillHeight: true
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(50)
    }
}
