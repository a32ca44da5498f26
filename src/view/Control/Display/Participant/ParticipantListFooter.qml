import QtQuick
import Parlovox

// The foot of the participant list: to an administrator, the button that adds participants. Made by the list from
// this file, which reaches the list through the view's attached property.
Rectangle {
    id: footer

    readonly property ParticipantListView list: ListView.view as ParticipantListView
    readonly property bool shown: !!list && list.isMeAdmin

    color: "transparent"
    width: list ? list.width : 0
    // Not the footer's own visibility: that follows the list's, which follows the height of its content.
    height: shown ? addButton.implicitHeight + Utils.getSizeWithScreenRatio(16) : 0
    visible: shown

    MediumButton {
        id: addButton

        objectName: "addParticipantButton"
        anchors.centerIn: parent
        icon.source: AppIcons.plusCircle
        //: "Add participants"
        text: qsTranslate("ParticipantListView", "meeting_add_participants_title")
        style: ButtonStyle.tertiary
        onClicked: footer.list.addParticipantRequested()
    }
}
