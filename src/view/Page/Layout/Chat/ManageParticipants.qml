import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The whole member list of a group at once: it opens with everyone selected, the user removes and adds, and Apply
// hands the list to the conversation, which works out whom to remove and whom to add and answers once.
Rectangle {
    id: mainItem

    property ChatGui chatGui

    signal done

    // The local user is in the conversation by being in it, never by being asked for: its address is not offered.
    function currentAddresses() {
        const addresses = [];
        const participants = chatGui ? chatGui.core.participants : [];
        for (let i = 0; i < participants.length; ++i)
            if (!participants[i].core.isMe)
                addresses.push(participants[i].core.sipAddress);
        return addresses;
    }

    color: DefaultStyle.grey_0
    implicitHeight: participantAddColumn.implicitHeight
    Layout.fillWidth: true
    Layout.fillHeight: true
    Layout.topMargin: Utils.getSizeWithScreenRatio(9)
    Layout.leftMargin: Utils.getSizeWithScreenRatio(17)
    Layout.rightMargin: Utils.getSizeWithScreenRatio(10)

    Connections {
        target: mainItem.chatGui ? mainItem.chatGui.core : null

        function onParticipantAddressesChanged(success) {
            if (!success) {
                //: "Error"
                UtilsCpp.showInformationPopup(qsTr("info_popup_error_title"),
                                              //: "Error while setting participants !"
                                              qsTr("info_popup_manage_participant_error_message"), false);
                return;
            }
            //: "Success"
            const title = qsTr("info_popup_success_title");
            //: "Participants updated"
            const text = qsTr("info_popup_manage_participant_updated_message");
            mainItem.done();
            UtilsCpp.showInformationPopup(title, text, true);
        }
    }

    ColumnLayout {
        id: participantAddColumn

        anchors.fill: parent
        anchors.leftMargin: Utils.getSizeWithScreenRatio(17)
        anchors.rightMargin: Utils.getSizeWithScreenRatio(10)
        anchors.topMargin: Utils.getSizeWithScreenRatio(17)
        spacing: Utils.getSizeWithScreenRatio(5)

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(5)

            BigButton {
                id: manageParticipantsBackButton

                objectName: "manageParticipantsBackButton"
                style: ButtonStyle.noBackground
                icon.source: AppIcons.leftArrow
                onClicked: mainItem.done()
            }
            Text {
                objectName: "manageParticipantsTitle"
                Layout.fillWidth: true
                //: "Participants"
                text: qsTr("group_infos_manage_participants")
                color: DefaultStyle.main2_600
                maximumLineCount: 1
                font: Typography.h4
            }
            MediumButton {
                id: manageParticipantsApplyButton

                objectName: "manageParticipantsApplyButton"
                //: "Apply"
                text: qsTr("apply_button_text")
                onClicked: mainItem.chatGui.core.lSetParticipantsAddresses(manageParticipantsLayout.selectedParticipants)
            }
        }
        AddParticipantsForm {
            id: manageParticipantsLayout

            objectName: "manageParticipantsLayout"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: Utils.getSizeWithScreenRatio(9)
            Layout.bottomMargin: Utils.getSizeWithScreenRatio(17)
            Layout.alignment: Qt.AlignVCenter
            focus: true
            selectedParticipants: mainItem.currentAddresses()
            onVisibleChanged: {
                if (visible)
                    selectedParticipants = mainItem.currentAddresses();
            }
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
