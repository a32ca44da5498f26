import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox

// The custom status message of an account: typed within the account's maximum length, then saved.
Column {
    id: mainItem

    property AccountGui accountGui
    property string previoustext: ""

    signal isSet

    spacing: Utils.getSizeWithScreenRatio(20)
    anchors.centerIn: parent

    Text {
        text: qsTr("contact_presence_button_set_custom_status_title")
        horizontalAlignment: Text.AlignHCenter
        color: DefaultStyle.main2_600
        font: Typography.p2
    }
    Rectangle {
        width: parent.width
        height: Utils.getSizeWithScreenRatio(150)
        color: "transparent"
        border.width: Utils.getSizeWithScreenRatio(1)
        border.color: DefaultStyle.main1_500_main
        radius: Utils.getSizeWithScreenRatio(8)

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Utils.getSizeWithScreenRatio(10)

            TextEdit {
                id: statusMessage

                objectName: "statusMessage"
                Layout.fillWidth: true
                Layout.fillHeight: true
                wrapMode: TextEdit.Wrap
                font: Typography.p1
                color: DefaultStyle.main2_500_main
                text: mainItem.accountGui && mainItem.accountGui.core ? mainItem.accountGui.core.presenceNote : ""
                // An edit that would pass the maximum is undone as a whole.
                onTextChanged: {
                    var maximum = mainItem.accountGui && mainItem.accountGui.core ? mainItem.accountGui.core.maxPresenceNoteSize : 0;
                    if (text.length > maximum) {
                        text = mainItem.previoustext;
                        cursorPosition = text.length;
                    } else {
                        mainItem.previoustext = text;
                    }
                }
            }
            Item {
                Layout.fillHeight: true
            }
            Text {
                objectName: "statusMessageCounter"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                font: Typography.p1
                color: DefaultStyle.main2_400
                text: statusMessage.text.length + " / " + (mainItem.accountGui && mainItem.accountGui.core ? mainItem.accountGui.core.maxPresenceNoteSize : 0)
            }
        }
    }
    Row {
        spacing: Utils.getSizeWithScreenRatio(10)
        anchors.right: parent.right

        SmallButton {
            objectName: "saveCustomStatusButton"
            style: ButtonStyle.secondary
            text: qsTr("contact_presence_button_save_custom_status")
            enabled: statusMessage.text.length > 0
            onClicked: {
                mainItem.accountGui.core.presenceNote = statusMessage.text;
                mainItem.isSet();
            }
        }
    }
}
