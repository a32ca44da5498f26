import QtQuick
import QtQuick.Layouts
import ConstantsCpp 1.0
import UtilsCpp 1.0
import Parlovox

// The ringing call on every screen: who calls, Accept (audio only, in the calls window) and Decline. The card
// closes itself as soon as the call stops ringing, whoever ended the ringing.
Notification {
    id: mainItem

    readonly property CallGui call: notificationData && notificationData.call ? notificationData.call : null
    readonly property var displayName: notificationData && notificationData.displayName
    property int state: call && call.core ? call.core.state : ParlovoxEnums.CallState.Idle
    property var status: call && call.core ? call.core.status : undefined
    property var conference: call && call.core ? call.core.conference : undefined
    // The first answer disables both buttons: a second click would answer or decline twice.
    property bool _answered: false

    radius: Utils.getSizeWithScreenRatio(10)
    backgroundColor: DefaultStyle.grey_600
    backgroundOpacity: 0.8
    overriddenWidth: Utils.getSizeWithScreenRatio(400)
    // The card's own size: its height is held to the window's, which would keep both at the first one.
    overriddenHeight: content.implicitHeight

    onStateChanged: {
        if (state != ParlovoxEnums.CallState.IncomingReceived)
            close();
    }
    onStatusChanged: console.debug("status", status)

    Popup {
        id: content

        objectName: "content"
        visible: mainItem.visible
        leftPadding: Utils.getSizeWithScreenRatio(32)
        rightPadding: Utils.getSizeWithScreenRatio(32)
        topPadding: Utils.getSizeWithScreenRatio(9)
        bottomPadding: Utils.getSizeWithScreenRatio(18)
        anchors.centerIn: parent
        background: Item {}

        contentItem: ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(9)

            RowLayout {
                spacing: Utils.getSizeWithScreenRatio(4)
                Layout.alignment: Qt.AlignHCenter

                Image {
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(12)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(12)
                    source: AppIcons.logo
                }

                Text {
                    objectName: "productName"
                    text: ConstantsCpp.ApplicationName
                    color: DefaultStyle.grey_0
                    font.pixelSize: Utils.getSizeWithScreenRatio(12)
                    font.weight: Typography.b3.weight
                    font.capitalization: Font.Capitalize
                }
            }

            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(17)

                ColumnLayout {
                    spacing: Utils.getSizeWithScreenRatio(14)
                    Layout.alignment: Qt.AlignHCenter

                    Avatar {
                        objectName: "avatarCell"
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(60)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(60)
                        Layout.alignment: Qt.AlignHCenter
                        call: mainItem.call
                        displayNameVal: mainItem.displayName
                        secured: securityLevel === ParlovoxEnums.SecurityLevel.EndToEndEncryptedAndVerified
                        isConference: !!(mainItem.call && mainItem.call.core.isConference)
                    }

                    ColumnLayout {
                        spacing: 0

                        Text {
                            objectName: "displayName"
                            text: mainItem.displayName || ""
                            Layout.fillWidth: true
                            Layout.maximumWidth: mainItem.width - content.leftPadding - content.rightPadding
                            Layout.alignment: Qt.AlignHCenter
                            horizontalAlignment: Text.AlignHCenter
                            maximumLineCount: 1
                            color: DefaultStyle.grey_0
                            font.pixelSize: Utils.getSizeWithScreenRatio(20)
                            font.weight: Typography.b3.weight
                            font.capitalization: Font.Capitalize
                        }

                        Text {
                            text: qsTr("call_audio_incoming")
                            Layout.alignment: Qt.AlignHCenter
                            color: DefaultStyle.grey_0
                            font.pixelSize: Utils.getSizeWithScreenRatio(14)
                            font.weight: Utils.getSizeWithScreenRatio(500)
                        }
                    }
                }

                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillWidth: true
                    spacing: Utils.getSizeWithScreenRatio(26)

                    Button {
                        objectName: "acceptButton"
                        enabled: !mainItem._answered
                        spacing: Utils.getSizeWithScreenRatio(6)
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(118)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
                        asynchronous: false
                        style: ButtonStyle.phoneGreen
                        icon.width: Utils.getSizeWithScreenRatio(19)
                        icon.height: Utils.getSizeWithScreenRatio(19)
                        textSize: Utils.getSizeWithScreenRatio(14)
                        textWeight: Utils.getSizeWithScreenRatio(500)
                        text: qsTr("dialog_accept")
                        onClicked: {
                            mainItem._answered = true;
                            console.debug("[NotificationReceivedCall] Accept click");
                            UtilsCpp.openCallsWindow(mainItem.call);
                            mainItem.call.core.lAccept(false);
                        }
                    }

                    Button {
                        objectName: "declineButton"
                        enabled: !mainItem._answered
                        spacing: Utils.getSizeWithScreenRatio(6)
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(118)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
                        asynchronous: false
                        style: ButtonStyle.phoneRed
                        icon.width: Utils.getSizeWithScreenRatio(19)
                        icon.height: Utils.getSizeWithScreenRatio(19)
                        textSize: Utils.getSizeWithScreenRatio(14)
                        textWeight: Utils.getSizeWithScreenRatio(500)
                        text: qsTr("dialog_deny")
                        onClicked: {
                            mainItem._answered = true;
                            console.debug("[NotificationReceivedCall] Decline click");
                            mainItem.call.core.lDecline();
                        }
                    }
                }
            }
        }
    }
}
