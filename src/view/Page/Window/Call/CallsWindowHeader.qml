pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp
import EnumsToStringCpp

// The top strip of the calls window: the call's state and direction, the other party's name, the elapsed time,
// the media encryption, the quality button that opens the statistics, and the recording banner.
Item {
    id: headerItem

    // Untyped: the linter of Qt 6.4 types the window that hands itself in by the type its file derives from.
    property var window
    property CallSettingsPanel rightPanel
    property Control.StackView middleItemStackView
    property Component encryptionPanel
    property Component statsPanel
    readonly property CallGui call: window ? window.call : null
    readonly property ConferenceGui conference: window ? window.conference : null
    readonly property int callState: window ? window.callState : ParlovoxEnums.CallState.Idle
    readonly property bool waitingRoomShown: !!middleItemStackView && !!middleItemStackView.currentItem
                                             && middleItemStackView.currentItem.objectName === "waitingRoom"
    // The meeting the waiting room shows, while it shows.
    readonly property var waitingConferenceInfo: waitingRoomShown
                                                 ? (middleItemStackView.currentItem as WaitingRoom).conferenceInfo : null
    readonly property bool paused: !!call && (call.core.paused || callState === ParlovoxEnums.CallState.Paused
                                              || callState === ParlovoxEnums.CallState.PausedByRemote)
    readonly property bool ended: callState === ParlovoxEnums.CallState.End || callState === ParlovoxEnums.CallState.Released
    readonly property bool running: !!call && (callState === ParlovoxEnums.CallState.Connected
                                               || callState === ParlovoxEnums.CallState.StreamsRunning)
    property alias statsButton: openStatisticPanelButton

    // The direction text until the call connects, then the name it had then (again at each new connection).
    function bindRemoteName(): void {
        callStatusText.remoteName = Qt.binding(function() {
            //: "%1 call"
            return headerItem.call ? qsTranslate("CallsWindow", "call_dir").arg(EnumsToStringCpp.dirToString(headerItem.call.core.dir)) : ""
        })
    }

    function followCallState(): void {
        callStatusIconHost.active = false
        callStatusIconHost.active = true
        if (callState === ParlovoxEnums.CallState.Connected || callState === ParlovoxEnums.CallState.StreamsRunning)
            callStatusText.remoteName = call.core.remoteName
        if (callState === ParlovoxEnums.CallState.Connected)
            securityStateLayout.visible = true
        else if (ended)
            securityStateLayout.visible = false
    }

    function togglePanel(panel: Component, name: string): void {
        if (rightPanel.visible && rightPanel.contentLoader.item && rightPanel.contentLoader.item.objectName === name) {
            rightPanel.visible = false
        } else {
            window.openSidePanel(panel)
        }
    }

    Component.onCompleted: bindRemoteName()
    // The new call's own state, not the derived one, which may still hold the previous call's.
    onCallChanged: {
        var state = call && call.core ? call.core.state : ParlovoxEnums.CallState.Idle
        if (state === ParlovoxEnums.CallState.Connected || state === ParlovoxEnums.CallState.StreamsRunning)
            callStatusText.remoteName = call.core.remoteName
        else
            bindRemoteName()
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: Utils.getSizeWithScreenRatio(10)

        RowLayout {
            spacing: Utils.getSizeWithScreenRatio(10)

            // A host, not a loader: the icon's component is bound to this file.
            ComponentHost {
                id: callStatusIconHost

                Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                sourceComponent: EffectImage {
                    id: callStatusIcon

                    objectName: "callStatusIcon"
                    imageSource: headerItem.waitingRoomShown ? AppIcons.usersThree
                               : !headerItem.call ? ""
                               : headerItem.ended ? AppIcons.endCall
                               : headerItem.paused ? AppIcons.pause
                               : headerItem.conference ? AppIcons.usersThree
                               : headerItem.call.core.dir === ParlovoxEnums.CallDir.Outgoing ? AppIcons.arrowUpRight
                               : AppIcons.arrowDownLeft
                    colorizationColor: !headerItem.call || headerItem.paused || headerItem.ended || headerItem.conference
                                       ? DefaultStyle.danger_500_main
                                       : headerItem.call.core.dir === ParlovoxEnums.CallDir.Outgoing
                                         ? DefaultStyle.info_500_main : DefaultStyle.success_500_main
                }
            }

            ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(6)

                RowLayout {
                    spacing: Utils.getSizeWithScreenRatio(10)

                    Text {
                        id: callStatusText

                        property string remoteName
                        objectName: "callStatusText"
                        width: implicitWidth
                        color: DefaultStyle.grey_0
                        font.pixelSize: Typography.h3.pixelSize
                        font.weight: Typography.h3.weight
                        text: headerItem.waitingRoomShown
                              ? (headerItem.waitingConferenceInfo ? headerItem.waitingConferenceInfo.core.subject : "")
                              : headerItem.ended
                              //: "Call ended"
                              ? qsTranslate("CallsWindow", "call_ended")
                              : headerItem.call && headerItem.call.core.paused && headerItem.conference
                                //: "Meeting paused"
                                ? qsTranslate("CallsWindow", "conference_paused")
                                : headerItem.call && headerItem.call.core.paused
                                  && headerItem.callState === ParlovoxEnums.CallState.PausedByRemote
                                  //: "Call paused by remote"
                                  ? qsTranslate("CallsWindow", "call_paused_by_remote")
                                  : headerItem.call && headerItem.call.core.paused
                                    //: "Call paused"
                                    ? qsTranslate("CallsWindow", "call_paused")
                                    : headerItem.conference ? headerItem.conference.core.subject : remoteName
                    }
                    Rectangle {
                        Layout.fillHeight: true
                        Layout.topMargin: Utils.getSizeWithScreenRatio(10)
                        Layout.bottomMargin: Utils.getSizeWithScreenRatio(2)
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(2)
                        color: DefaultStyle.grey_0
                        visible: headerItem.running
                    }
                    Text {
                        objectName: "durationText"
                        width: implicitWidth
                        color: DefaultStyle.grey_0
                        font.pixelSize: Typography.h3.pixelSize
                        font.weight: Typography.h3.weight
                        text: headerItem.call ? UtilsCpp.formatElapsedTime(headerItem.call.core.duration) : ""
                        visible: headerItem.running
                    }
                    Text {
                        id: conferenceDate

                        objectName: "conferenceDate"
                        Layout.leftMargin: Utils.getSizeWithScreenRatio(14)
                        width: implicitWidth
                        color: DefaultStyle.grey_0
                        font.pixelSize: Typography.p1.pixelSize
                        font.weight: Typography.p1.weight
                        font.capitalization: Font.Capitalize
                        text: headerItem.waitingConferenceInfo
                              ? headerItem.waitingConferenceInfo.core.startEndDateString : ""
                    }
                }

                RowLayout {
                    id: securityStateLayout

                    readonly property bool zrtpUnverified: !!headerItem.call
                                                           && headerItem.call.core.encryption === ParlovoxEnums.MediaEncryption.Zrtp
                                                           && (headerItem.call.core.isMismatch || !headerItem.call.core.tokenVerified)
                    objectName: "securityStateLayout"
                    spacing: Utils.getSizeWithScreenRatio(5)
                    visible: false

                    BusyIndicator {
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(15)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(15)
                        indicatorWidth: Utils.getSizeWithScreenRatio(15)
                        indicatorHeight: Utils.getSizeWithScreenRatio(15)
                        indicatorColor: DefaultStyle.grey_0
                        visible: encryptionStatusText.text === qsTranslate("CallsWindow", "call_waiting_for_encryption_info")
                    }
                    EffectImage {
                        objectName: "lockIcon"
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(15)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(15)
                        visible: !!headerItem.call
                        imageSource: !headerItem.call ? ""
                                   : headerItem.call.core.encryption === ParlovoxEnums.MediaEncryption.Srtp
                                     || (headerItem.call.core.encryption === ParlovoxEnums.MediaEncryption.Dtls && headerItem.running)
                                     ? AppIcons.lockSimple
                                   : securityStateLayout.zrtpUnverified ? AppIcons.warningCircle
                                   : headerItem.call.core.encryption === ParlovoxEnums.MediaEncryption.Zrtp ? AppIcons.lockKey
                                   : AppIcons.lockSimpleOpen
                        colorizationColor: !headerItem.call ? DefaultStyle.grey_0
                                         : securityStateLayout.zrtpUnverified ? DefaultStyle.warning_600
                                         : headerItem.call.core.encryption === ParlovoxEnums.MediaEncryption.None
                                           || (headerItem.call.core.encryption === ParlovoxEnums.MediaEncryption.Dtls && !headerItem.running)
                                           ? DefaultStyle.grey_0 : DefaultStyle.info_500_main
                    }
                    Text {
                        id: encryptionStatusText

                        // An established DTLS call is shown like SRTP; a meeting row only applies to encrypted calls.
                        readonly property int row: !headerItem.call ? 2
                                                 : headerItem.call.core.encryption === ParlovoxEnums.MediaEncryption.None ? 6
                                                 : headerItem.conference ? 1
                                                 : headerItem.call.core.encryption === ParlovoxEnums.MediaEncryption.Srtp ? 3
                                                 : headerItem.call.core.encryption === ParlovoxEnums.MediaEncryption.Zrtp
                                                   ? (securityStateLayout.zrtpUnverified ? 4 : 5)
                                                 : headerItem.running ? 3 : 7
                        objectName: "encryptionStatusText"
                        width: implicitWidth
                        font.pixelSize: Utils.getSizeWithScreenRatio(12)
                        font.weight: Utils.getSizeWithScreenRatio(400)
                        text: row === 1 || row === 3
                              //: "Point-to-point encrypted call"
                              ? qsTranslate("CallsWindow", "call_srtp_point_to_point_encrypted")
                              : row === 4
                                //: "Validation required"
                                ? qsTranslate("CallsWindow", "call_zrtp_sas_validation_required")
                                : row === 5
                                  //: "End-to-end encrypted call"
                                  ? qsTranslate("CallsWindow", "call_zrtp_end_to_end_encrypted")
                                  : row === 6
                                    //: "Unencrypted call"
                                    ? qsTranslate("CallsWindow", "call_not_encrypted")
                                    : row === 7
                                      //: "Waiting for encryption"
                                      ? qsTranslate("CallsWindow", "call_waiting_for_encryption_info") : ""
                        color: row === 1 || row === 3 || row === 5 ? DefaultStyle.info_500_main
                             : row === 4 ? DefaultStyle.warning_600 : DefaultStyle.grey_0
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
                            onClicked: headerItem.togglePanel(headerItem.encryptionPanel, "encryptionPanel")
                        }
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
        }

        Button {
            id: openStatisticPanelButton

            property int quality: headerItem.call ? headerItem.call.core.quality : 0
            objectName: "openStatisticPanelButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(40)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(40)
            Layout.rightMargin: Utils.getSizeWithScreenRatio(30)
            style: ButtonStyle.noBackgroundLightBorder
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            icon.source: quality >= 4 ? AppIcons.cellSignalFull
                       : quality === 3 ? AppIcons.cellSignalMedium
                       : quality === 2 ? AppIcons.cellSignalLow : AppIcons.cellSignalNone
            contentImageColor: quality <= 1 ? DefaultStyle.danger_500_main : DefaultStyle.grey_0
            hoveredImageColor: contentImageColor
            pressedImageColor: contentImageColor
            //: "Open statistic panel"
            Accessible.name: qsTranslate("CallsWindow", "open_statistic_panel_accessible_name")
            KeyNavigation.tab: headerItem.rightPanel && headerItem.rightPanel.visible ? null
                               : headerItem.window ? headerItem.window.firstButtonInBottomTab : null
            KeyNavigation.backtab: headerItem.window ? headerItem.window.lastButtonInBottomTab : null
            onClicked: headerItem.togglePanel(headerItem.statsPanel, "statsPanel")
        }
    }

    Control.Control {
        id: screenSharingOrRecordBanner

        readonly property bool isScreenSharing: !!headerItem.conference && headerItem.conference.core.isLocalScreenSharing
        readonly property bool recording: !!headerItem.call && headerItem.call.core.recording
        // Red for a recording, white for the sharing, which takes precedence when both happen at once.
        readonly property color tint: isScreenSharing ? DefaultStyle.grey_0 : DefaultStyle.danger_500_main
        objectName: "screenSharingOrRecordBanner"
        anchors.centerIn: parent
        visible: !!headerItem.call && (headerItem.conference
                                       ? headerItem.conference.core.isRecording || isScreenSharing
                                       : headerItem.call.core.recording || headerItem.call.core.remoteRecording)
        leftPadding: Utils.getSizeWithScreenRatio(14)
        rightPadding: Utils.getSizeWithScreenRatio(14)
        topPadding: Utils.getSizeWithScreenRatio(6)
        bottomPadding: Utils.getSizeWithScreenRatio(6)
        background: Rectangle {
            color: DefaultStyle.grey_500
            radius: Utils.getSizeWithScreenRatio(10)
        }
        contentItem: RowLayout {
            spacing: Utils.getSizeWithScreenRatio(85)
            RowLayout {
                spacing: Utils.getSizeWithScreenRatio(15)
                EffectImage {
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                    imageSource: screenSharingOrRecordBanner.isScreenSharing ? AppIcons.screencast : AppIcons.recordFill
                    colorizationColor: screenSharingOrRecordBanner.tint
                }
                Text {
                    objectName: "bannerText"
                    width: implicitWidth
                    color: screenSharingOrRecordBanner.tint
                    font: Typography.b1
                    text: !headerItem.call ? ""
                          : screenSharingOrRecordBanner.isScreenSharing
                            //: "You are sharing your screen"
                            ? qsTranslate("CallsWindow", "conference_user_is_sharing_screen")
                            : screenSharingOrRecordBanner.recording && headerItem.conference
                              //: "You are recording the meeting"
                              ? qsTranslate("CallsWindow", "conference_user_is_recording")
                              : screenSharingOrRecordBanner.recording
                                //: "You are recording the call"
                                ? qsTranslate("CallsWindow", "call_user_is_recording")
                                : headerItem.conference
                                  //: "Someone is recording the meeting"
                                  ? qsTranslate("CallsWindow", "conference_remote_is_recording")
                                  //: "%1 records the call"
                                  : qsTranslate("CallsWindow", "call_remote_recording").arg(headerItem.call.core.remoteName)
                }
            }
            MediumButton {
                objectName: "bannerStopButton"
                style: ButtonStyle.mainLightBorder
                visible: screenSharingOrRecordBanner.isScreenSharing || screenSharingOrRecordBanner.recording
                text: screenSharingOrRecordBanner.isScreenSharing
                      //: "Stop"
                      ? qsTranslate("CallsWindow", "call_stop_screen_sharing")
                      //: "Stop recording"
                      : qsTranslate("CallsWindow", "call_stop_recording")
                Accessible.name: screenSharingOrRecordBanner.isScreenSharing
                                 //: "Stop screen sharing"
                                 ? qsTranslate("CallsWindow", "stop_screen_sharing_accessible_name")
                                 //: "Stop recording"
                                 : qsTranslate("CallsWindow", "stop_recording_accessible_name")
                onPressed: {
                    if (screenSharingOrRecordBanner.isScreenSharing)
                        headerItem.conference.core.lToggleScreenSharing()
                    else
                        headerItem.call.core.lStopRecording()
                }
            }
        }
    }
}
