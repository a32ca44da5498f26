pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox

// The devices of the call's conference, each named after its participant.
ListView {
    id: mainItem

    property CallGui call: null
    property bool displayNameCapitalization: true

    Layout.preferredHeight: contentHeight
    height: contentHeight
    visible: contentHeight > 0
    clip: true
    rightMargin: Utils.getSizeWithScreenRatio(5)
    spacing: Utils.getSizeWithScreenRatio(5)
    currentIndex: -1

    model: ParticipantDeviceProxy {
        id: participantDevices

        currentCall: mainItem.call
    }

    delegate: Item {
        id: deviceRow

        required property ParticipantDeviceGui modelData
        required property int index

        objectName: "participantDeviceRow" + index
        height: Utils.getSizeWithScreenRatio(56)
        width: mainItem.width

        RowLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: Utils.getSizeWithScreenRatio(10)
            anchors.rightMargin: Utils.getSizeWithScreenRatio(10)
            anchors.verticalCenter: parent.verticalCenter
            spacing: Utils.getSizeWithScreenRatio(10)
            z: 1

            Avatar {
                id: deviceAvatar

                Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                _address: deviceRow.modelData.core.address
                secured: deviceAvatar.securityLevel === ParlovoxEnums.SecurityLevel.EndToEndEncryptedAndVerified
                shadowEnabled: false
            }
            Text {
                objectName: "deviceName"
                Layout.fillWidth: true
                text: deviceRow.modelData.core.displayName
                textFormat: Text.PlainText
                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                font.capitalization: mainItem.displayNameCapitalization ? Font.Capitalize : Font.MixedCase
                maximumLineCount: 1
            }
        }
    }
}
