import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox
import SettingsCpp

// The row of round buttons under the call: hang up, pause, transfer, new call, call list, camera, microphone,
// conversation and the more-options menu. Its arrangement follows the state of the window's call. A plain row:
// Qt 6.4 misplaces nested row layouts in a mirrored row layout.
Row {
    id: bottomButtonsLayout

    property var window
    property CallSettingsPanel rightPanel
    property Component callTransferPanel
    property Component newCallPanel
    property Component callListPanel
    property Component chatPanel
    property Component dialerPanel
    property Component settingsPanel
    property Component screencastPanel
    property Component participantListPanel
    property Component changeLayoutPanel
    property Item statsButton
    property bool moreOptionsButtonVisibility: true
    readonly property CallGui call: window ? window.call : null
    readonly property int callState: window ? window.callState : ParlovoxEnums.CallState.Idle
    readonly property bool startingCall: !!window && window.startingCall
    // The window's state, read once here so that the buttons' bindings know its types.
    readonly property bool isConference: !!window && window.isConference
    readonly property bool cameraEnabled: !!window && window.cameraEnabled
    readonly property bool isFullscreen: !!window && window.isFullscreen
    readonly property ConferenceGui conference: window ? window.conference : null
    readonly property ChatGui chat: window && window.chat ? window.chat : null
    property alias endCallButton: endCallButton
    property alias videoCameraButton: videoCameraButton
    property alias audioMicrophoneButton: audioMicrophoneButton
    property alias controlCallButtons: controlCallButtons
    property alias moreOptionsButton: moreOptionsButton

    function refreshLayout(): void {
        if (callState === ParlovoxEnums.CallState.Connected || callState === ParlovoxEnums.CallState.StreamsRunning
                || callState === ParlovoxEnums.CallState.Paused || callState === ParlovoxEnums.CallState.PausedByRemote) {
            connectedCallButtons.visible = bottomButtonsLayout.visible
            moreOptionsButtonVisibility = bottomButtonsLayout.visible
            layoutDirection = Qt.RightToLeft
        } else if (callState === ParlovoxEnums.CallState.OutgoingInit) {
            connectedCallButtons.visible = false
            moreOptionsButtonVisibility = false
            layoutDirection = Qt.LeftToRight
        }
    }

    function setButtonsEnabled(enabled: bool): void {
        endCallButton.enabled = enabled
        connectedCallButtons.enabled = enabled
        controlCallButtons.enabled = enabled
    }

    // The side panel shows another panel, or none: the toggles of the others go off without running their handlers.
    function uncheckTogglesBut(name: string): void {
        var toggles = [[transferCallButton, "callTransferPanel"], [newCallButton, "newCallPanel"],
                       [callListButton, "callListPanel"], [chatPanelButton, "chatPanel"],
                       [screencastPanelButton, "screencastPanel"], [participantListButton, "participantListPanel"]]
        for (var i = 0; i < toggles.length; ++i)
            if (toggles[i][1] !== name)
                toggles[i][0].checked = false
    }

    function togglePanel(checked: bool, panel: Component): void {
        if (checked) {
            window.openSidePanel(panel)
        } else {
            rightPanel.visible = false
        }
    }

    function walkMenu(target: Item): void {
        if (target)
            target.forceActiveFocus(Qt.TabFocusReason)
    }

    function showPanel(panel: Component): void {
        window.openSidePanel(panel)
        moreOptionsButton.close()
    }

    spacing: Utils.getSizeWithScreenRatio(58)
    layoutDirection: Qt.LeftToRight

    Connections {
        target: bottomButtonsLayout.window
        function onCallChanged() {
            bottomButtonsLayout.refreshLayout()
        }
    }

    BigButton {
        id: endCallButton

        objectName: "endCallButton"
        width: Utils.getSizeWithScreenRatio(75)
        height: Utils.getSizeWithScreenRatio(55)
        radius: Utils.getSizeWithScreenRatio(71)
        style: ButtonStyle.phoneRedLightBorder
        icon.source: AppIcons.endCall
        icon.width: Utils.getSizeWithScreenRatio(32)
        icon.height: Utils.getSizeWithScreenRatio(32)
        //: "End call"
        Control.ToolTip.text: qsTranslate("CallsWindow", "call_action_end_call")
        Accessible.name: qsTranslate("CallsWindow", "call_action_end_call")
        KeyNavigation.tab: (bottomButtonsLayout.startingCall
                            ? (videoCameraButton.visible && videoCameraButton.enabled ? videoCameraButton : audioMicrophoneButton)
                            : bottomButtonsLayout.statsButton) as Item
        KeyNavigation.backtab: !bottomButtonsLayout.startingCall ? callListButton
                               : bottomButtonsLayout.rightPanel && bottomButtonsLayout.rightPanel.visible
                                 ? Utils.getLastFocusableItemInItem(bottomButtonsLayout.rightPanel) : null
        onClicked: {
            bottomButtonsLayout.window.callTerminatedByUser = true
            bottomButtonsLayout.window.endCall(bottomButtonsLayout.call)
        }
    }

    RowLayout {
        id: connectedCallButtons

        objectName: "connectedCallButtons"
        spacing: Utils.getSizeWithScreenRatio(10)
        visible: false

        CheckableButton {
            id: pauseButton

            readonly property bool remotePause: bottomButtonsLayout.callState === ParlovoxEnums.CallState.PausedByRemote
            objectName: "pauseButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            iconUrl: enabled && checked ? AppIcons.play : AppIcons.phonePause
            enabled: bottomButtonsLayout.isConference || !remotePause
            checked: bottomButtonsLayout.callState === ParlovoxEnums.CallState.Pausing
                     || bottomButtonsLayout.callState === ParlovoxEnums.CallState.Paused
                     || (remotePause && !bottomButtonsLayout.isConference)
            color: enabled ? DefaultStyle.grey_500 : DefaultStyle.grey_600
            pressedColor: enabled ? DefaultStyle.success_500_main : DefaultStyle.grey_600
            hoveredColor: enabled ? DefaultStyle.main2_400 : DefaultStyle.grey_600
            backgroundColor: !enabled ? DefaultStyle.grey_600 : checked ? pressedColor : hovered ? hoveredColor : color
            Control.ToolTip.text: checked
                          //: "Resume call"
                          ? qsTranslate("CallsWindow", "call_action_resume_call")
                          //: "Pause call"
                          : qsTranslate("CallsWindow", "call_action_pause_call")
            Accessible.name: Control.ToolTip.text
            KeyNavigation.backtab: moreOptionsButton
            onClicked: {
                // The state, not the click, decides the look.
                checked = Qt.binding(function() {
                    return bottomButtonsLayout.callState === ParlovoxEnums.CallState.Pausing
                            || bottomButtonsLayout.callState === ParlovoxEnums.CallState.Paused
                            || (remotePause && !bottomButtonsLayout.isConference)
                })
                if (bottomButtonsLayout.call)
                    bottomButtonsLayout.call.core.lSetPaused(!bottomButtonsLayout.call.core.paused)
            }
        }
        CheckableButton {
            id: transferCallButton

            objectName: "transferCallButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            iconUrl: AppIcons.transferCall
            visible: !!bottomButtonsLayout.window && !bottomButtonsLayout.isConference
            //: "Transfer call"
            Control.ToolTip.text: qsTranslate("CallsWindow", "call_action_transfer_call")
            Accessible.name: Control.ToolTip.text
            onToggled: {
                console.debug("checked transfer changed", checked)
                bottomButtonsLayout.togglePanel(checked, bottomButtonsLayout.callTransferPanel)
            }
        }
        CheckableButton {
            id: newCallButton

            objectName: "newCallButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            iconUrl: AppIcons.newCall
            //: "Start new call"
            Control.ToolTip.text: qsTranslate("CallsWindow", "call_action_start_new_call_hint")
            Accessible.name: Control.ToolTip.text
            onToggled: {
                console.debug("checked newcall changed", checked)
                bottomButtonsLayout.togglePanel(checked, bottomButtonsLayout.newCallPanel)
            }
        }
        CheckableButton {
            id: callListButton

            objectName: "callListButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            iconUrl: AppIcons.callList
            //: "View call list"
            Control.ToolTip.text: qsTranslate("CallsWindow", "call_display_call_list_hint")
            Accessible.name: Control.ToolTip.text
            KeyNavigation.tab: bottomButtonsLayout.startingCall ? null : endCallButton
            onToggled: bottomButtonsLayout.togglePanel(checked, bottomButtonsLayout.callListPanel)
        }
    }

    RowLayout {
        id: controlCallButtons

        objectName: "controlCallButtons"
        spacing: Utils.getSizeWithScreenRatio(10)

        CheckableButton {
            id: videoCameraButton

            objectName: "videoCameraButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            iconUrl: AppIcons.videoCamera
            checkedIconUrl: AppIcons.videoCameraSlash
            visible: SettingsCpp.videoEnabled !== false
            enabled: bottomButtonsLayout.callState === ParlovoxEnums.CallState.Connected
                     || bottomButtonsLayout.callState === ParlovoxEnums.CallState.StreamsRunning
            checked: !!bottomButtonsLayout.window && !bottomButtonsLayout.cameraEnabled
            Control.ToolTip.text: bottomButtonsLayout.cameraEnabled
                          //: "Turn off video"
                          ? qsTranslate("CallsWindow", "call_deactivate_video_hint")
                          //: "Enable video"
                          : qsTranslate("CallsWindow", "call_activate_video_hint")
            Accessible.name: Control.ToolTip.text
            onClicked: {
                checked = Qt.binding(function() { return !!bottomButtonsLayout.window && !bottomButtonsLayout.cameraEnabled })
                if (bottomButtonsLayout.call)
                    bottomButtonsLayout.call.core.lSetCameraEnabled(!bottomButtonsLayout.call.core.cameraEnabled)
            }
        }
        CheckableButton {
            id: audioMicrophoneButton

            objectName: "audioMicrophoneButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            iconUrl: AppIcons.microphone
            checkedIconUrl: AppIcons.microphoneSlash
            checked: !!bottomButtonsLayout.call && bottomButtonsLayout.call.core.microphoneMuted
            Control.ToolTip.text: bottomButtonsLayout.call && bottomButtonsLayout.call.core.microphoneMuted
                          //: "Activate microphone"
                          ? qsTranslate("CallsWindow", "call_activate_microphone")
                          //: "Mute microphone"
                          : qsTranslate("CallsWindow", "call_deactivate_microphone")
            Accessible.name: Control.ToolTip.text
            KeyNavigation.backtab: videoCameraButton.visible && videoCameraButton.enabled ? videoCameraButton : null
            onClicked: {
                checked = Qt.binding(function() { return !!bottomButtonsLayout.call && bottomButtonsLayout.call.core.microphoneMuted })
                if (bottomButtonsLayout.call)
                    bottomButtonsLayout.call.core.lSetMicrophoneMuted(!bottomButtonsLayout.call.core.microphoneMuted)
            }
        }
        CheckableButton {
            id: screencastPanelButton

            objectName: "screencastPanelButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            iconUrl: AppIcons.screencast
            visible: bottomButtonsLayout.isConference
            //: "Share screen…"
            Control.ToolTip.text: qsTranslate("CallsWindow", "call_share_screen_hint")
            Accessible.name: Control.ToolTip.text
            onToggled: bottomButtonsLayout.togglePanel(checked, bottomButtonsLayout.screencastPanel)
        }
        CheckableButton {
            id: chatPanelButton

            objectName: "chatPanelButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            iconUrl: AppIcons.chatTeardropText
            checkedIconUrl: AppIcons.chatTeardropTextSelected
            // A meeting offers its conversation only when it has one.
            visible: !!bottomButtonsLayout.window && (!bottomButtonsLayout.conference
                                                      || bottomButtonsLayout.conference.core.isChatEnabled)
            // Until the call's conversation is found (its media must run first) there is nothing to open.
            enabled: !!bottomButtonsLayout.chat
            //: "Open conversation…"
            Control.ToolTip.text: qsTranslate("CallsWindow", "call_open_chat_hint")
            Accessible.name: Control.ToolTip.text
            onToggled: bottomButtonsLayout.togglePanel(checked, bottomButtonsLayout.chatPanel)

            UnreadNotification {
                objectName: "chatUnreadBadge"
                anchors.top: parent.top
                anchors.right: parent.right
                unread: bottomButtonsLayout.chat ? bottomButtonsLayout.chat.core.unreadMessagesCount : 0
            }
        }
        // Places kept for a raised hand and reactions, which calls do not offer.
        CheckableButton {
            id: raiseHandButton

            objectName: "raiseHandButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            iconUrl: AppIcons.handWaving
            checkable: false
            visible: false
            //: "Rise hand"
            Control.ToolTip.text: qsTranslate("CallsWindow", "call_rise_hand_hint")
            Accessible.name: Control.ToolTip.text
        }
        CheckableButton {
            id: reactionButton

            objectName: "reactionButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            iconUrl: AppIcons.smiley
            visible: false
            //: "Send reaction"
            Control.ToolTip.text: qsTranslate("CallsWindow", "call_send_reaction_hint")
            Accessible.name: Control.ToolTip.text
        }
        CheckableButton {
            id: participantListButton

            objectName: "participantListButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            iconUrl: AppIcons.usersTwo
            visible: bottomButtonsLayout.isConference
            //: "Manage participants"
            Control.ToolTip.text: qsTranslate("CallsWindow", "call_manage_participants_hint")
            Accessible.name: Control.ToolTip.text
            onToggled: bottomButtonsLayout.togglePanel(checked, bottomButtonsLayout.participantListPanel)
        }
        PopupButton {
            id: moreOptionsButton

            objectName: "moreOptionsButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
            visible: bottomButtonsLayout.moreOptionsButtonVisibility
            style: ButtonStyle.checkable
            icon.source: AppIcons.verticalDots
            icon.width: Utils.getSizeWithScreenRatio(32)
            icon.height: Utils.getSizeWithScreenRatio(32)
            //: "More options…"
            popUpTitle: qsTranslate("CallsWindow", "call_more_options_hint")
            Control.ToolTip.text: popUpTitle
            popup.topPadding: Utils.getSizeWithScreenRatio(20)
            popup.bottomPadding: Utils.getSizeWithScreenRatio(20)
            popup.leftPadding: Utils.getSizeWithScreenRatio(10)
            popup.rightPadding: Utils.getSizeWithScreenRatio(10)
            KeyNavigation.tab: connectedCallButtons.visible ? pauseButton : null
            popup.onOpened: popup.y = -(popup.height + Utils.getSizeWithScreenRatio(10))

            popup.contentItem: ColumnLayout {
                id: optionsList

                spacing: Utils.getSizeWithScreenRatio(5)

                IconLabelButton {
                    objectName: "layoutEntry"
                    Keys.onUpPressed: bottomButtonsLayout.walkMenu(moreOptionsButton.getPreviousItem(0))
                    Keys.onDownPressed: bottomButtonsLayout.walkMenu(moreOptionsButton.getNextItem(0))
                    Layout.fillWidth: true
                    icon.source: AppIcons.layout
                    icon.width: Utils.getSizeWithScreenRatio(32)
                    icon.height: Utils.getSizeWithScreenRatio(32)
                    style: ButtonStyle.noBackground
                    visible: bottomButtonsLayout.isConference
                    //: "Change layout"
                    text: qsTranslate("CallsWindow", "call_action_change_conference_layout")
                    onClicked: bottomButtonsLayout.showPanel(bottomButtonsLayout.changeLayoutPanel)
                }
                IconLabelButton {
                    objectName: "fullScreenEntry"
                    Keys.onUpPressed: bottomButtonsLayout.walkMenu(moreOptionsButton.getPreviousItem(1))
                    Keys.onDownPressed: bottomButtonsLayout.walkMenu(moreOptionsButton.getNextItem(1))
                    Layout.fillWidth: true
                    icon.source: AppIcons.fullscreen
                    icon.width: Utils.getSizeWithScreenRatio(32)
                    icon.height: Utils.getSizeWithScreenRatio(32)
                    style: ButtonStyle.noBackground
                    checkable: true
                    checked: bottomButtonsLayout.isFullscreen
                    //: "Full screen mode"
                    text: qsTranslate("CallsWindow", "call_action_full_screen")
                    onToggled: {
                        if (checked)
                            bottomButtonsLayout.window.showFullScreen()
                        else
                            bottomButtonsLayout.window.showNormal()
                        moreOptionsButton.close()
                    }
                }
                IconLabelButton {
                    objectName: "dialerEntry"
                    Keys.onUpPressed: bottomButtonsLayout.walkMenu(moreOptionsButton.getPreviousItem(2))
                    Keys.onDownPressed: bottomButtonsLayout.walkMenu(moreOptionsButton.getNextItem(2))
                    Layout.fillWidth: true
                    icon.source: AppIcons.dialer
                    icon.width: Utils.getSizeWithScreenRatio(32)
                    icon.height: Utils.getSizeWithScreenRatio(32)
                    style: ButtonStyle.noBackground
                    //: "Dialer"
                    text: qsTranslate("CallsWindow", "call_action_show_dialer")
                    onClicked: bottomButtonsLayout.showPanel(bottomButtonsLayout.dialerPanel)
                }
                IconLabelButton {
                    readonly property bool recording: !!bottomButtonsLayout.call && bottomButtonsLayout.call.core.recording
                    objectName: "recordEntry"
                    Keys.onUpPressed: bottomButtonsLayout.walkMenu(moreOptionsButton.getPreviousItem(3))
                    Keys.onDownPressed: bottomButtonsLayout.walkMenu(moreOptionsButton.getNextItem(3))
                    Layout.fillWidth: true
                    icon.source: AppIcons.recordFill
                    icon.width: Utils.getSizeWithScreenRatio(32)
                    icon.height: Utils.getSizeWithScreenRatio(32)
                    style: ButtonStyle.noBackground
                    visible: !!bottomButtonsLayout.call && !bottomButtonsLayout.isConference
                             && SettingsCpp.disableCallRecordings !== true
                    enabled: !!bottomButtonsLayout.call && bottomButtonsLayout.call.core.recordable
                    checkable: true
                    checked: recording
                    textColor: recording ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
                    contentImageColor: textColor
                    text: recording
                          //: "End recording"
                          ? qsTranslate("CallsWindow", "call_action_stop_recording")
                          //: "Record call"
                          : qsTranslate("CallsWindow", "call_action_record")
                    onToggled: {
                        if (!bottomButtonsLayout.call)
                            return
                        if (bottomButtonsLayout.call.core.recording)
                            bottomButtonsLayout.call.core.lStopRecording()
                        else
                            bottomButtonsLayout.call.core.lStartRecording()
                        checked = Qt.binding(function() { return recording })
                    }
                }
                IconLabelButton {
                    readonly property bool muted: !!bottomButtonsLayout.call && bottomButtonsLayout.call.core.speakerMuted
                    objectName: "speakerEntry"
                    Keys.onUpPressed: bottomButtonsLayout.walkMenu(moreOptionsButton.getPreviousItem(4))
                    Keys.onDownPressed: bottomButtonsLayout.walkMenu(moreOptionsButton.getNextItem(4))
                    Layout.fillWidth: true
                    icon.source: !bottomButtonsLayout.call || muted ? AppIcons.speakerSlash : AppIcons.speaker
                    icon.width: Utils.getSizeWithScreenRatio(32)
                    icon.height: Utils.getSizeWithScreenRatio(32)
                    style: ButtonStyle.noBackground
                    checkable: true
                    textColor: muted ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
                    contentImageColor: textColor
                    text: muted
                          //: "Activate speaker"
                          ? qsTranslate("CallsWindow", "call_activate_speaker_hint")
                          //: "Mute speaker"
                          : qsTranslate("CallsWindow", "call_deactivate_speaker_hint")
                    onCheckedChanged: {
                        if (bottomButtonsLayout.call)
                            bottomButtonsLayout.call.core.lSetSpeakerMuted(!bottomButtonsLayout.call.core.speakerMuted)
                    }
                }
                IconLabelButton {
                    objectName: "settingsEntry"
                    Keys.onUpPressed: bottomButtonsLayout.walkMenu(moreOptionsButton.getPreviousItem(5))
                    Keys.onDownPressed: bottomButtonsLayout.walkMenu(moreOptionsButton.getNextItem(5))
                    Layout.fillWidth: true
                    icon.source: AppIcons.settings
                    icon.width: Utils.getSizeWithScreenRatio(32)
                    icon.height: Utils.getSizeWithScreenRatio(32)
                    style: ButtonStyle.noBackground
                    //: "Settings"
                    text: qsTranslate("CallsWindow", "call_action_go_to_settings")
                    onClicked: bottomButtonsLayout.showPanel(bottomButtonsLayout.settingsPanel)
                }
            }
        }
    }
}
