pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The members of a group conversation under a heading that collapses them, each with a menu of what can be done
// with that member. The administrator's entries and the button that opens the participant editor show only to an
// administrator of a writable conversation; every request goes to the conversation.
ColumnLayout {
    id: mainItem

    property string title
    property var participants: []
    property ChatGui chatGui: null
    readonly property bool isGroupEditable: !!chatGui && chatGui.core.meAdmin && !chatGui.core.isReadOnly

    signal manageParticipantsRequested

    spacing: 0

    RowLayout {
        Layout.fillWidth: true

        Text {
            objectName: "participantsTitle"
            Layout.topMargin: Utils.getSizeWithScreenRatio(5)
            text: mainItem.title
            font: Typography.h4
            color: DefaultStyle.main2_600
        }
        Item {
            Layout.fillWidth: true
        }
        BigButton {
            id: expandButton

            objectName: "participantsExpandButton"
            style: ButtonStyle.noBackground
            checkable: true
            checked: true
            icon.source: checked ? AppIcons.upArrow : AppIcons.downArrow
        }
    }

    Rectangle {
        objectName: "participantsCard"
        visible: expandButton.checked
        Layout.fillWidth: true
        Layout.topMargin: Utils.getSizeWithScreenRatio(9)
        Layout.preferredHeight: cardColumn.implicitHeight + Utils.getSizeWithScreenRatio(15)
        color: DefaultStyle.grey_100
        radius: Utils.getSizeWithScreenRatio(15)

        ColumnLayout {
            id: cardColumn

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            spacing: Utils.getSizeWithScreenRatio(16)

            Item {
                Layout.topMargin: Utils.getSizeWithScreenRatio(7)
            }

            Repeater {
                model: mainItem.participants

                delegate: RowLayout {
                    id: participantRow

                    required property ParticipantGui modelData
                    required property int index
                    readonly property ParticipantGui participantGui: modelData
                    readonly property string address: participantGui ? participantGui.core.sipAddress : ""
                    property VariantObject contactObj: UtilsCpp.findFriendByAddress(address)
                    property FriendGui contact: contactObj && contactObj.value ? contactObj.value : null
                    readonly property bool isAppFriend: !!contact && contact.core.isAppFriend

                    objectName: "participantRow" + index
                    Layout.fillWidth: true
                    Layout.leftMargin: Utils.getSizeWithScreenRatio(17)
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(10)
                    spacing: Utils.getSizeWithScreenRatio(10)

                    Avatar {
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                        contact: participantRow.contact
                        displayNameVal: participantRow.participantGui.core.displayName
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(56)
                        Layout.alignment: Qt.AlignVCenter
                        spacing: Utils.getSizeWithScreenRatio(2)

                        Item {
                            Layout.fillHeight: true
                        }
                        Text {
                            objectName: "participantName"
                            Layout.fillWidth: true
                            text: participantRow.participantGui.core.displayName
                            textFormat: Text.PlainText
                            font: Typography.p1
                            color: DefaultStyle.main2_700
                        }
                        Text {
                            objectName: "participantAdminMark"
                            visible: participantRow.participantGui.core.isAdmin
                            //: "Admin"
                            text: qsTr("group_infos_participant_is_admin")
                            font: Typography.p3
                            color: DefaultStyle.main2_500_main
                        }
                        Item {
                            Layout.fillHeight: true
                        }
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    PopupButton {
                        id: menuButton

                        objectName: "participantMenuButton"
                        popup.x: width
                        popup.contentItem: FocusScope {
                            implicitWidth: menuColumn.implicitWidth
                            implicitHeight: menuColumn.implicitHeight
                            Keys.onPressed: event => {
                                event.accepted = false;
                                if (event.key === Qt.Key_Left || event.key === Qt.Key_Escape) {
                                    menuButton.close();
                                    event.accepted = true;
                                }
                            }

                            ColumnLayout {
                                id: menuColumn

                                anchors.fill: parent
                                spacing: 0

                                IconLabelButton {
                                    objectName: "participantContactEntry"
                                    Layout.fillWidth: true
                                    icon.source: participantRow.isAppFriend ? AppIcons.adressBook : AppIcons.plusCircle
                                    icon.width: Utils.getSizeWithScreenRatio(32)
                                    icon.height: Utils.getSizeWithScreenRatio(32)
                                    text: participantRow.isAppFriend
                                          //: "Show contact"
                                          ? qsTr("menu_see_existing_contact")
                                          //: "Add to contacts"
                                          : qsTr("menu_add_address_to_contacts")
                                    onClicked: {
                                        menuButton.close();
                                        const window = UtilsCpp.getMainWindow();
                                        if (participantRow.isAppFriend)
                                            window.displayContactPage(participantRow.address);
                                        else
                                            window.displayCreateContactPage("", participantRow.address);
                                    }
                                }
                                IconLabelButton {
                                    objectName: "participantAdminEntry"
                                    visible: mainItem.isGroupEditable
                                    Layout.fillWidth: true
                                    icon.source: AppIcons.profile
                                    icon.width: Utils.getSizeWithScreenRatio(32)
                                    icon.height: Utils.getSizeWithScreenRatio(32)
                                    text: participantRow.participantGui.core.isAdmin
                                          //: "Remove admin rights"
                                          ? qsTr("group_infos_remove_admin_rights")
                                          //: "Give admin rights"
                                          : qsTr("group_infos_give_admin_rights")
                                    onClicked: {
                                        menuButton.close();
                                        mainItem.chatGui.core.lToggleParticipantAdminStatus(participantRow.address);
                                    }
                                }
                                IconLabelButton {
                                    objectName: "participantCopyEntry"
                                    Layout.fillWidth: true
                                    icon.source: AppIcons.copy
                                    icon.width: Utils.getSizeWithScreenRatio(32)
                                    icon.height: Utils.getSizeWithScreenRatio(32)
                                    //: "Copy SIP Address"
                                    text: qsTr("group_infos_copy_sip_address")
                                    onClicked: {
                                        menuButton.close();
                                        UtilsCpp.copyToClipboard(participantRow.address);
                                    }
                                }
                                Rectangle {
                                    objectName: "participantMenuSeparator"
                                    visible: mainItem.isGroupEditable
                                    Layout.fillWidth: true
                                    Layout.leftMargin: Utils.getSizeWithScreenRatio(17)
                                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
                                    color: DefaultStyle.main2_200
                                }
                                IconLabelButton {
                                    objectName: "participantRemoveEntry"
                                    visible: mainItem.isGroupEditable
                                    Layout.fillWidth: true
                                    icon.source: AppIcons.trashCan
                                    icon.width: Utils.getSizeWithScreenRatio(32)
                                    icon.height: Utils.getSizeWithScreenRatio(32)
                                    style: ButtonStyle.hoveredBackgroundRed
                                    //: "Remove participant"
                                    text: qsTr("group_infos_remove_participant")
                                    onClicked: {
                                        menuButton.close();
                                        const address = participantRow.address;
                                        const chatGui = mainItem.chatGui;
                                        //: "Remove participant ?"
                                        mainWindow.showConfirmationLambdaPopup(qsTr("group_infos_remove_participants_toast_title"),
                                                                               //: "Participant will be removed from chat room."
                                                                               qsTr("group_infos_remove_participants_toast_message"), "", function (confirmed) {
                                                                                   if (confirmed && chatGui)
                                                                                       chatGui.core.lRemoveParticipant(address);
                                                                               });
                                    }
                                }
                            }
                        }
                    }
                }
            }

            MediumButton {
                objectName: "manageParticipantsButton"
                visible: mainItem.isGroupEditable
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(40)
                icon.source: AppIcons.plusCircle
                icon.width: Utils.getSizeWithScreenRatio(16)
                icon.height: Utils.getSizeWithScreenRatio(16)
                //: "Manage participants"
                text: qsTr("group_infos_manage_participants_title")
                style: ButtonStyle.secondary
                onClicked: mainItem.manageParticipantsRequested()
            }
        }
    }
}
