pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox

// The participants of the call's conference, the local one last. An administrator sees, on every other row, a
// switch that grants or withdraws the administrator role and a remove button, and under the list a button to add
// participants; the list itself changes nothing but through its model.
ListView {
    id: mainItem

    property CallGui call
    property ParticipantGui me: call && call.core.conference ? call.core.conference.core.me : null
    property bool isMeAdmin: !!me && me.core.isAdmin
    property bool displayNameCapitalization: true

    signal addParticipantRequested

    visible: contentHeight > 0
    clip: true
    rightMargin: Utils.getSizeWithScreenRatio(5)
    spacing: Utils.getSizeWithScreenRatio(8)
    currentIndex: -1

    model: ParticipantProxy {
        id: participantModel

        currentCall: mainItem.call
    }

    Control.ScrollBar.vertical: ScrollBar {
        id: scrollbar

        objectName: "scrollbar"
        anchors.top: mainItem.top
        anchors.bottom: mainItem.bottom
        anchors.right: mainItem.right
        visible: mainItem.height < mainItem.contentHeight
    }

    delegate: Item {
        id: participantRow

        required property var modelData
        required property int index
        readonly property ParticipantGui participant: modelData

        objectName: "participantRow" + index
        height: Utils.getSizeWithScreenRatio(56)
        width: mainItem.width

        RowLayout {
            id: participantDelegate

            anchors.fill: parent
            anchors.rightMargin: scrollbar.width + Utils.getSizeWithScreenRatio(5)
            spacing: Utils.getSizeWithScreenRatio(10)
            z: 1

            Avatar {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                _address: participantRow.participant.core.sipAddress
                // The initials of the name beside it, not of the address's user name.
                displayNameVal: participantRow.participant.core.displayName
                secured: friendSecurityLevel === ParlovoxEnums.SecurityLevel.EndToEndEncryptedAndVerified
                shadowEnabled: false
            }
            Text {
                objectName: "participantName"
                Layout.fillWidth: true
                text: participantRow.participant.core.displayName
                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                font.capitalization: mainItem.displayNameCapitalization ? Font.Capitalize : Font.MixedCase
                maximumLineCount: 1
            }
            Item {
                Layout.fillWidth: true
            }
            RowLayout {
                id: rightGroup

                property bool isMe: participantRow.participant.core.isMe
                readonly property bool controlsShown: mainItem.isMeAdmin && !isMe

                Layout.alignment: Qt.AlignRight
                spacing: Utils.getSizeWithScreenRatio(26)
                // The local participant's own handle from the list, once its row is made.
                onIsMeChanged: if (isMe) mainItem.me = participantRow.participant
                Component.onCompleted: if (isMe) mainItem.me = participantRow.participant

                RowLayout {
                    spacing: Utils.getSizeWithScreenRatio(10)

                    Text {
                        objectName: "adminLabel"
                        Layout.alignment: Qt.AlignRight
                        visible: mainItem.isMeAdmin || participantRow.participant.core.isAdmin
                        //: "Admin"
                        text: qsTr("meeting_participant_is_admin_label")
                        color: DefaultStyle.main2_400
                        font.pixelSize: Utils.getSizeWithScreenRatio(12)
                        font.weight: Utils.getSizeWithScreenRatio(300)
                    }
                    Switch {
                        id: adminSwitch

                        objectName: "adminSwitch"
                        opacity: rightGroup.controlsShown ? 1 : 0
                        enabled: rightGroup.controlsShown
                        Component.onCompleted: if (participantRow.participant.core.isAdmin) toggle()
                        onToggled: participantModel.setParticipantAdminStatus(participantRow.participant.core,
                                                                                position === 1)
                    }
                }
                SmallButton {
                    objectName: "removeParticipantButton"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
                    leftPadding: Utils.getSizeWithScreenRatio(3)
                    rightPadding: Utils.getSizeWithScreenRatio(3)
                    topPadding: Utils.getSizeWithScreenRatio(3)
                    bottomPadding: Utils.getSizeWithScreenRatio(3)
                    color: DefaultStyle.main2_100
                    style: ButtonStyle.hoveredBackground
                    icon.source: AppIcons.closeX
                    opacity: rightGroup.controlsShown ? 1 : 0
                    enabled: rightGroup.controlsShown
                    onClicked: participantModel.removeParticipant(participantRow.participant.core)
                }
            }
        }
    }

    // Made from a file of its own: the list makes no footer from a component bound to this file. Held here, so that
    // the collector keeps it.
    readonly property var _footerComponent: Qt.createComponent("ParticipantListFooter.qml")
    footer: _footerComponent
}
