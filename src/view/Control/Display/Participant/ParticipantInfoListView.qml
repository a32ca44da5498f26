pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox

// The participants of a conversation, each row clickable with a highlight under the pointer; a click gives the
// participant's user name, not the name shown.
ListView {
    id: mainItem

    property ChatGui chatGui: null
    property int delegateHoverRectangleRadius: 0
    property bool displayNameCapitalization: true

    signal participantClicked(string username)

    clip: true
    spacing: Utils.getSizeWithScreenRatio(5)
    height: contentHeight
    currentIndex: -1

    model: ParticipantInfoProxy {
        id: participantModel

        chat: mainItem.chatGui
    }

    delegate: Item {
        id: participantDelegate

        required property ParticipantGui modelData
        required property int index

        objectName: "participantInfoRow" + index
        height: Utils.getSizeWithScreenRatio(56)
        width: mainItem.width

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Utils.getSizeWithScreenRatio(18)
            anchors.rightMargin: Utils.getSizeWithScreenRatio(18)
            spacing: Utils.getSizeWithScreenRatio(10)

            Avatar {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                _address: participantDelegate.modelData.core.sipAddress
                shadowEnabled: false
            }
            Text {
                objectName: "participantName"
                Layout.fillWidth: true
                text: participantDelegate.modelData.core.displayName
                textFormat: Text.PlainText
                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                font.capitalization: mainItem.displayNameCapitalization ? Font.Capitalize : Font.MixedCase
                maximumLineCount: 1
            }
            Item {
                Layout.fillWidth: true
            }
        }
        MouseArea {
            id: mousearea

            objectName: "participantInfoMouseArea"
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
            acceptedButtons: Qt.LeftButton
            onClicked: mainItem.participantClicked(participantDelegate.modelData.core.username)

            Rectangle {
                objectName: "hoverHighlight"
                anchors.fill: parent
                visible: mousearea.containsMouse
                color: DefaultStyle.main2_200
                opacity: 0.5
                radius: mainItem.delegateHoverRectangleRadius
            }
        }
    }
}
