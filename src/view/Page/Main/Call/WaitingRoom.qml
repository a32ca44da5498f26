import QtQuick
import QtQuick.Layouts
import Parlovox
import SettingsCpp

// Before joining a meeting: the user's own camera preview with camera, microphone and settings choices, the
// meeting's subject with join and cancel, then a connecting view until the host replaces it.
RowLayout {
    id: mainItem

    property alias localVideoEnabled: preview.videoEnabled
    property bool microEnabled: true
    property alias settingsButtonChecked: settingsButton.checked
    property var conferenceInfo: null
    // The call that joining has placed, once there is one.
    property CallGui call: null

    signal joinConfRequested(string uri)
    signal cancelJoiningRequested
    signal cancelAfterJoinRequested

    // With no call yet, the settings form only edits the settings; the devices chosen here are those of the
    // meeting about to be joined and of the preview, so the engine takes them at once.
    Connections {
        target: SettingsCpp
        function onVideoDeviceChanged() {
            SettingsCpp.lSetVideoDevice(SettingsCpp.videoDevice)
        }
        function onCaptureDeviceChanged(device: var): void {
            SettingsCpp.lSetCaptureDevice(device)
        }
        function onPlaybackDeviceChanged(device: var): void {
            SettingsCpp.lSetPlaybackDevice(device)
        }
    }

    // A row leaves its spare width after its last item: even fillers on both sides centre the content.
    Item {
        Layout.fillWidth: true
    }
    RowLayout {
        Layout.alignment: Qt.AlignCenter
        spacing: Utils.getSizeWithScreenRatio(100)

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(31)

            Sticker {
                id: preview

                objectName: "waitingRoomPreview"
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(330)
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(558)
                previewEnabled: true
                qmlName: "WP"
                displayAll: false
                displayPresence: false
                mutedStatus: microButton.checked
                account: accounts.defaultAccount
                videoEnabled: false

                AccountProxy {
                    id: accounts
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: Utils.getSizeWithScreenRatio(16)

                CheckableButton {
                    id: videoButton

                    objectName: "videoButton"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
                    visible: SettingsCpp.videoEnabled !== false
                    iconUrl: AppIcons.videoCamera
                    checkedIconUrl: AppIcons.videoCameraSlash
                    icon.width: Utils.getSizeWithScreenRatio(32)
                    icon.height: Utils.getSizeWithScreenRatio(32)
                    checked: !mainItem.localVideoEnabled
                    onClicked: {
                        mainItem.localVideoEnabled = !mainItem.localVideoEnabled
                        checked = Qt.binding(function() { return !mainItem.localVideoEnabled })
                    }
                }
                CheckableButton {
                    id: microButton

                    objectName: "microButton"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
                    iconUrl: AppIcons.microphone
                    checkedIconUrl: AppIcons.microphoneSlash
                    icon.width: Utils.getSizeWithScreenRatio(32)
                    icon.height: Utils.getSizeWithScreenRatio(32)
                    onCheckedChanged: mainItem.microEnabled = !mainItem.microEnabled
                }
                CheckableButton {
                    id: settingsButton

                    objectName: "settingsButton"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
                    visible: stackLayout.currentIndex === 0
                    icon.source: AppIcons.verticalDots
                    icon.width: Utils.getSizeWithScreenRatio(24)
                    icon.height: Utils.getSizeWithScreenRatio(24)
                }
                CheckableButton {
                    id: speakerButton

                    objectName: "speakerButton"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
                    visible: stackLayout.currentIndex === 1
                    // Only the joining call has a speaker to mute.
                    enabled: !!mainItem.call
                    iconUrl: AppIcons.speaker
                    checkedIconUrl: AppIcons.speakerSlash
                    icon.width: Utils.getSizeWithScreenRatio(32)
                    icon.height: Utils.getSizeWithScreenRatio(32)
                    onClicked: {
                        if (mainItem.call)
                            mainItem.call.core.lSetSpeakerMuted(checked)
                    }
                }
            }
        }
        StackLayout {
            id: stackLayout

            currentIndex: 0

            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(93)
                ColumnLayout {
                    Layout.topMargin: Utils.getSizeWithScreenRatio(54)
                    spacing: 0
                    Text {
                        Layout.fillWidth: true
                        color: DefaultStyle.grey_0
                        font.pixelSize: Utils.getSizeWithScreenRatio(30)
                        font.weight: Utils.getSizeWithScreenRatio(300)
                        //: "Join :"
                        text: qsTr("meeting_waiting_room_title")
                    }
                    Text {
                        objectName: "subjectText"
                        Layout.fillWidth: true
                        color: DefaultStyle.grey_0
                        font.pixelSize: Utils.getSizeWithScreenRatio(30)
                        font.weight: Utils.getSizeWithScreenRatio(300)
                        text: mainItem.conferenceInfo ? mainItem.conferenceInfo.core.subject : ""
                    }
                }
                ColumnLayout {
                    spacing: Utils.getSizeWithScreenRatio(5)
                    BigButton {
                        objectName: "joinButton"
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(292)
                        style: ButtonStyle.main
                        enabled: !!mainItem.conferenceInfo
                        //: "Join"
                        text: qsTr("meeting_waiting_room_join")
                        onClicked: {
                            settingsButton.checked = false
                            stackLayout.currentIndex = 1
                            mainItem.joinConfRequested(mainItem.conferenceInfo.core.uri)
                        }
                    }
                    BigButton {
                        objectName: "cancelJoiningButton"
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(292)
                        style: ButtonStyle.secondary
                        //: "Cancel"
                        text: qsTr("cancel")
                        onClicked: mainItem.cancelJoiningRequested()
                    }
                }
            }
            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(37)
                ColumnLayout {
                    spacing: Utils.getSizeWithScreenRatio(13)
                    Text {
                        Layout.fillWidth: true
                        color: DefaultStyle.grey_0
                        font.pixelSize: Utils.getSizeWithScreenRatio(30)
                        font.weight: Utils.getSizeWithScreenRatio(300)
                        //: "Connection to meeting"
                        text: qsTr("meeting_waiting_room_joining_title")
                    }
                    Text {
                        Layout.fillWidth: true
                        color: DefaultStyle.grey_0
                        font.pixelSize: Typography.p1.pixelSize
                        font.weight: Typography.p1.weight
                        //: "You will be joining the meeting in a few moments..."
                        text: qsTr("meeting_waiting_room_joining_subtitle")
                    }
                }
                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(48)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(48)
                    indicatorColor: DefaultStyle.main1_500_main
                }
                BigButton {
                    objectName: "cancelAfterJoinButton"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(292)
                    style: ButtonStyle.main
                    //: "Cancel"
                    text: qsTr("cancel")
                    onClicked: {
                        settingsButton.checked = false
                        stackLayout.currentIndex = 1
                        mainItem.cancelAfterJoinRequested()
                    }
                }
            }
        }
    }
    Item {
        Layout.fillWidth: true
    }
}
