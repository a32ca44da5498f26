import QtQuick
import QtQuick.Layouts
import Parlovox

// The free-text note a contact published with its presence, under a fixed title. The note is plain text: markup in
// it is shown as written.
Rectangle {
    id: mainItem

    property FriendGui friendGui: null

    color: DefaultStyle.grey_0
    radius: Utils.getSizeWithScreenRatio(20)
    border.color: DefaultStyle.main2_200
    border.width: Utils.getSizeWithScreenRatio(2)

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Utils.getSizeWithScreenRatio(16)
        anchors.rightMargin: Utils.getSizeWithScreenRatio(16)
        anchors.verticalCenter: parent.verticalCenter
        spacing: Utils.getSizeWithScreenRatio(8)

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(6)

            EffectImage {
                imageSource: AppIcons.presenceNote
                fillMode: Image.PreserveAspectFit
                colorizationColor: DefaultStyle.main2_600
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(17)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(17)
            }
            Text {
                objectName: "presenceNoteTitle"
                font: Typography.p2
                color: DefaultStyle.main2_600
                //: "Custom message"
                text: qsTr("contact_presence_note_title")
            }
        }
        Text {
            objectName: "presenceNoteText"
            Layout.fillWidth: true
            font: Typography.p3
            color: DefaultStyle.main2_500_main
            wrapMode: Text.Wrap
            text: mainItem.friendGui && mainItem.friendGui.core ? mainItem.friendGui.core.presenceNote : ""
        }
    }
}
