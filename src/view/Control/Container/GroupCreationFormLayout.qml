import QtQuick
import QtQuick.Layouts
import Parlovox

// The form that names a group and picks its participants before a group call or conversation. The confirm
// button needs a participant; checking the name is the page's work.
FocusScope {
    id: mainItem

    property alias addParticipantsLayout: addParticipantsLayout
    property alias groupNameItem: groupNameItem
    property alias groupName: groupName
    property string formTitle
    property string createGroupButtonText
    property int selectedParticipantsCount: 0
    // The participant chooser, an AddParticipantsForm the page sets up.
    property Component participantsFormComponent

    signal returnRequested
    signal groupCreationRequested

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(10)

            Button {
                id: backGroupCallButton

                objectName: "backGroupCallButton"
                style: ButtonStyle.noBackgroundOrange
                icon.source: AppIcons.leftArrow
                icon.width: Utils.getSizeWithScreenRatio(24)
                icon.height: Utils.getSizeWithScreenRatio(24)
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                Accessible.name: qsTr("return_accessible_name")
                KeyNavigation.left: groupCallButton
                KeyNavigation.right: groupCallButton
                KeyNavigation.down: groupName
                onClicked: mainItem.returnRequested()
            }

            Text {
                objectName: "formTitle"
                text: mainItem.formTitle
                color: DefaultStyle.main1_500_main
                maximumLineCount: 1
                font.pixelSize: Utils.getSizeWithScreenRatio(18)
                font.weight: Typography.h4.weight
                Layout.fillWidth: true
            }

            SmallButton {
                id: groupCallButton

                objectName: "groupCallButton"
                style: ButtonStyle.main
                text: mainItem.createGroupButtonText
                Layout.rightMargin: Utils.getSizeWithScreenRatio(21)
                enabled: mainItem.selectedParticipantsCount !== 0
                KeyNavigation.left: backGroupCallButton
                KeyNavigation.right: backGroupCallButton
                KeyNavigation.down: addParticipantsLayout
                onClicked: mainItem.groupCreationRequested()
            }
        }

        FormItemLayout {
            id: groupNameItem

            objectName: "groupNameItem"
            Layout.fillWidth: true
            Layout.topMargin: Utils.getSizeWithScreenRatio(18)
            Layout.rightMargin: Utils.getSizeWithScreenRatio(38)
            label: qsTr("group_start_dialog_subject_hint")
            labelIndication: qsTr("required")

            contentItem: TextField {
                id: groupName

                objectName: "groupName"
                width: parent ? parent.width : 0
                height: Utils.getSizeWithScreenRatio(49)
                focus: true
                isError: groupNameItem.errorMessage !== ""
                Accessible.name: qsTr("group_start_dialog_subject_hint")
                KeyNavigation.down: addParticipantsLayout
            }
        }

        Loader {
            id: addParticipantsLayout

            readonly property AddParticipantsForm form: item as AddParticipantsForm
            readonly property var selectedParticipants: form ? form.selectedParticipants : []
            readonly property int selectedParticipantsCount: form ? form.selectedParticipantsCount : 0

            objectName: "addParticipantsLayout"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: Utils.getSizeWithScreenRatio(15)
            focus: true
            sourceComponent: mainItem.participantsFormComponent
            onLoaded: form.focus = true

            // Copied at each change only: the chooser starts empty together with the form.
            onSelectedParticipantsCountChanged: mainItem.selectedParticipantsCount = selectedParticipantsCount
        }
    }
}
