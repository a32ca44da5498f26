pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import QtQuick.Window
import Parlovox
import UtilsCpp
import DesktopToolsCpp

// The in-call window: shows the current call from its first ring to its end, its controls and side panels, and
// closes itself shortly after the program's last call has ended.
AbstractWindow {
    id: mainWindow

    property CallGui call: null
    property ConferenceGui conference: call && call.core ? call.core.conference : null
    property bool isConference: !!call && call.core.isConference
    property VariantObject chatObj
    property var chat: chatObj ? chatObj.value : null
    // The conversation the user sees beside the call; its messages need no notification while the window is active.
    readonly property var shownChat: rightPanel.visible && rightPanel.loadedName === "chatPanel" ? chat : null
    property int conferenceLayout: call ? call.core.conferenceVideoLayout : 0
    property bool cameraEnabled: !!call && call.core.cameraEnabled
    property bool remoteVideoEnabled: !!call && call.core.remoteVideoEnabled
    property bool callTerminatedByUser: false
    property var callState: call ? call.core.state : ParlovoxEnums.CallState.Idle
    property var transferState: call ? call.core.transferState : null
    property bool startingCall: callState === ParlovoxEnums.CallState.OutgoingInit
                                || callState === ParlovoxEnums.CallState.OutgoingProgress
                                || callState === ParlovoxEnums.CallState.OutgoingRinging
                                || callState === ParlovoxEnums.CallState.OutgoingEarlyMedia
                                || callState === ParlovoxEnums.CallState.IncomingReceived
    property Item firstButtonInBottomTab: startingCall ? endCallButton
                                                       : videoCameraButton.visible && videoCameraButton.enabled
                                                         ? videoCameraButton : audioMicrophoneButton
    // Null while the call's buttons hold nothing that takes the focus.
    property Item lastButtonInBottomTab: startingCall ? Utils.getLastFocusableItemInItem(controlCallButtons) ?? null
                                                      : endCallButton
    readonly property bool inCallShown: middleItemStackView.currentItem
                                        && middleItemStackView.currentItem.objectName === "inCallItem"
    readonly property bool waitingRoomShown: !!middleItemStackView.currentItem
                                             && middleItemStackView.currentItem.objectName === "waitingRoom"

    signal keyPressedOnDialer(var event)
    signal setUpConferenceRequested(var conferenceInfo)

    // The waiting room waits for the user: the close due after the call before would take it away.
    function setupConference(conferenceInfo: var): void {
        autoCloseWindow.stop()
        // A call that has ended is the window's no more: the room's controls are those of the call joining places.
        if (!callsModel.haveCall)
            call = null
        middleItemStackView.replace(waitingRoom)
        setUpConferenceRequested(conferenceInfo)
    }

    function joinConference(uri: string, options: var): void {
        if (uri.length === 0) {
            //: "Error"
            UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
                                          //: "Meeting could start due to URI error."
                                          qsTr("conference_error_empty_uri"), false, mainWindow)
            return
        }
        UtilsCpp.createCall(uri, options)
    }

    function cancelJoinConference(): void {
        if (!callsModel.haveCall)
            UtilsCpp.closeCallsWindow()
        else
            followCurrentCall()
        showInCallItem()
    }

    function cancelAfterJoin(): void {
        endCall(call)
    }

    function changeLayout(layoutIndex: int): void {
        if (layoutIndex === 0) {
            console.info("Set Grid layout")
            call.core.lSetConferenceVideoLayout(ParlovoxEnums.ConferenceLayout.Grid)
        } else if (layoutIndex === 1) {
            console.info("Set AS layout")
            call.core.lSetConferenceVideoLayout(ParlovoxEnums.ConferenceLayout.ActiveSpeaker)
        } else {
            console.info("Set audio-only layout", layoutIndex)
            call.core.lSetConferenceVideoLayout(ParlovoxEnums.ConferenceLayout.AudioOnly)
        }
    }

    function endCall(callToFinish) {
        if (callToFinish)
            callToFinish.core.lTerminate()
        else if (!callsModel.haveCall)
            UtilsCpp.closeCallsWindow()
    }

    // The proxy's handle of the current call goes with the next change of current call: the window keeps a handle
    // of its own, which lives as long as the window holds it.
    function followCurrentCall(): void {
        const current = AppCpp.calls ? AppCpp.calls.currentCall : null
        if (current)
            mainWindow.call = current
    }

    // A new check starts without the failure mark of an earlier one.
    function openZrtpValidation(): void {
        if (!zrtpValidation.opened)
            zrtpValidation.securityError = false
        zrtpValidation.open()
    }

    // Title, header row, toggles and focus chain follow the panel the side panel shows.
    function followSidePanelContent(): void {
        const item = rightPanel.contentLoader.item
        const name = item ? item.objectName : ""
        const titles = {
            //: "Transfer %1 to…"
            "callTransferPanel": () => qsTr("call_transfer_current_call_title").arg(call ? call.core.remoteName : ""),
            //: "New call"
            "newCallPanel": () => qsTr("call_action_start_new_call"),
            //: "Dialer"
            "dialerPanel": () => qsTr("call_action_show_dialer"),
            //: "Change layout"
            "changeLayoutPanel": () => qsTr("call_action_change_layout"),
            //: "Call list"
            "callListPanel": () => qsTr("call_action_go_to_calls_list"),
            "chatPanel": () => "",
            //: "Settings"
            "settingsPanel": () => qsTr("call_action_go_to_settings"),
            //: "Share your screen"
            "screencastPanel": () => qsTr("conference_action_screen_sharing"),
            //: "Encryption"
            "encryptionPanel": () => qsTr("call_encryption_title"),
            //: "Statistics"
            "statsPanel": () => qsTr("call_stats_title")
        }
        if (item && titles[name])
            rightPanel.headerTitleText = titles[name]()
        if (name !== "participantListPanel")
            rightPanel.headerStack.currentIndex = 0
        bottomButtonsLayout.uncheckTogglesBut(name)
        if (item) {
            const first = Utils.getFirstFocusableItemInItem(item)
            rightPanel.firstContentFocusableItem = first ? first : firstButtonInBottomTab
            const last = Utils.getLastFocusableItemInItem(item)
            if (last)
                last.KeyNavigation.tab = firstButtonInBottomTab
        }
    }

    function showInCallItem(): void {
        middleItemStackView.replace(inCallItem)
    }

    // Shows the side panel with the given content.
    function openSidePanel(panel: Component): void {
        rightPanel.visible = true
        rightPanel.replace(panel)
    }

    function callEnded(endedCall: CallGui): void {
        if (endedCall && endedCall.core.state === ParlovoxEnums.CallState.Error)
            showInCallItem()
        if (!callsModel.haveCall) {
            if (endedCall && endedCall.core.isConference) {
                UtilsCpp.closeCallsWindow()
            } else {
                bottomButtonsLayout.setButtonsEnabled(false)
                autoCloseWindow.restart()
            }
        } else {
            if (waitingRoomShown)
                showInCallItem()
            // Not while the ended call's state is still being handled.
            Qt.callLater(function () {
                mainWindow.followCurrentCall()
            })
        }
    }

    flags: Qt.Window
    popupsAtOnce: true
    minimumWidth: Utils.getSizeWithScreenRatio(1020)
    minimumHeight: Utils.getSizeWithScreenRatio(700)
    width: Utils.getSizeWithScreenRatio(1280)
    height: Utils.getSizeWithScreenRatio(800)

    // The ZRTP check goes with the call: its failure mark must not carry over to the next one.
    onCallChanged: zrtpValidation.securityError = false

    // A conference's conversation may be named by its server after the call is running.
    Connections {
        target: mainWindow.conference ? mainWindow.conference.core : null

        function onIsChatEnabledChanged() {
            if (!mainWindow.chat && mainWindow.conference.core.isChatEnabled
                    && mainWindow.callState === ParlovoxEnums.CallState.StreamsRunning)
                mainWindow.chatObj = UtilsCpp.getCurrentCallChat(mainWindow.call)
        }
    }

    onCallStateChanged: {
        if (callState === ParlovoxEnums.CallState.Connected) {
            if (!inCallShown)
                showInCallItem()
            if (call.core.encryption === ParlovoxEnums.MediaEncryption.Zrtp && !isConference
                    && (!call.core.tokenVerified || call.core.isMismatch))
                openZrtpValidation()
        } else if (callState === ParlovoxEnums.CallState.StreamsRunning) {
            // Found once, the conversation stays for the window's life.
            if (!chat && (!conference || conference.core.isChatEnabled))
                chatObj = UtilsCpp.getCurrentCallChat(call)
        } else if (callState === ParlovoxEnums.CallState.Error || callState === ParlovoxEnums.CallState.End) {
            zrtpValidation.close()
            callEnded(call)
        }
        headerItem.followCallState()
        bottomButtonsLayout.refreshLayout()
    }

    onTransferStateChanged: {
        console.info("Transfer state:", transferState)
        if (transferState === ParlovoxEnums.CallState.OutgoingInit) {
            const window = UtilsCpp.getOrCreateCallsWindow()
            if (!window)
                return
            //: "Transfer in progress, please wait"
            window.showLoadingPopup(qsTr("call_transfer_in_progress_toast"), false)
        } else if (transferState === ParlovoxEnums.CallState.Error) {
            closeLoadingPopup()
            //: "Error"
            UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
                                          //: "Transfer failed"
                                          qsTr("call_transfer_failed_toast"), false, mainWindow)
        } else if (transferState === ParlovoxEnums.CallState.Connected) {
            closeLoadingPopup()
            const main = UtilsCpp.getMainWindow()
            UtilsCpp.smartShowWindow(main)
            if (main && main.transferCallSucceed)
                main.transferCallSucceed()
        } else if (transferState === ParlovoxEnums.CallState.End || transferState === ParlovoxEnums.CallState.Released) {
            closeLoadingPopup()
        }
    }

    onClosing: close => {
        DesktopToolsCpp.screenSaverStatus = true
        if (callsModel.haveCall) {
            close.accepted = false
            terminateAllCallsDialog.open()
        }
        if (waitingRoomShown)
            showInCallItem()
    }

    Connections {
        target: mainWindow.call ? mainWindow.call.core : null
        function onSecurityUpdated() {
            if (mainWindow.call.core.encryption === ParlovoxEnums.MediaEncryption.Zrtp) {
                if (mainWindow.call.core.tokenVerified) {
                    zrtpValidation.close()
                    zrtpValidationToast.open()
                } else {
                    mainWindow.openZrtpValidation()
                }
            } else {
                zrtpValidation.close()
            }
        }
        function onTokenVerified() {
            if (!zrtpValidation.isTokenVerified)
                zrtpValidation.securityError = true
            else
                zrtpValidation.close()
        }
    }

    Timer {
        id: autoCloseWindow

        objectName: "autoCloseWindow"
        interval: mainWindow.callTerminatedByUser ? 1500 : 2500
        repeat: false
        onTriggered: if (!mainWindow.waitingRoomShown) UtilsCpp.closeCallsWindow()
    }

    Dialog {
        id: terminateAllCallsDialog

        width: Utils.getSizeWithScreenRatio(278)
        //: "End all current calls ?"
        title: qsTr("call_close_window_dialog_title")
        //: "The window is about to be closed. This will end all current calls."
        text: qsTr("call_close_window_dialog_message")
        onAccepted: {
            mainWindow.callTerminatedByUser = true
            if (mainWindow.call)
                mainWindow.call.core.lTerminateAllCalls()
        }
    }

    CallProxy {
        id: callsModel

        sourceModel: AppCpp.calls
        onCurrentCallChanged: mainWindow.followCurrentCall()
        onHaveCallChanged: {
            if (!haveCall)
                mainWindow.callEnded(null)
            else
                bottomButtonsLayout.setButtonsEnabled(true)
        }
    }

    ZrtpAuthenticationDialog {
        id: zrtpValidation

        call: mainWindow.call
        modal: true
        closePolicy: Control.Popup.NoAutoClose
    }

    Timer {
        id: autoCloseZrtpToast

        interval: 4000
        repeat: false
        onTriggered: zrtpValidationToast.y = -zrtpValidationToast.height * 2
    }

    Rectangle {
        anchors.fill: parent
        color: DefaultStyle.grey_900
        focus: true
        Keys.onPressed: event => {
            if (rightPanel.visible && rightPanel.contentLoader.item
                    && rightPanel.contentLoader.item.objectName === "dialerPanel")
                mainWindow.keyPressedOnDialer(event)
            if ((event.key === Qt.Key_Escape || event.key === Qt.Key_Return) && mainWindow.isFullscreen)
                mainWindow.showNormal()
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: Utils.getSizeWithScreenRatio(10)
            anchors.bottomMargin: Utils.getSizeWithScreenRatio(10)
            spacing: Utils.getSizeWithScreenRatio(10)

            CallsWindowHeader {
                id: headerItem

                Layout.fillWidth: true
                Layout.topMargin: Utils.getSizeWithScreenRatio(10)
                Layout.rightMargin: Utils.getSizeWithScreenRatio(10)
                Layout.bottomMargin: Utils.getSizeWithScreenRatio(10)
                Layout.leftMargin: Utils.getSizeWithScreenRatio(20)
                Layout.minimumHeight: Utils.getSizeWithScreenRatio(25)
                window: mainWindow
                rightPanel: rightPanel
                middleItemStackView: middleItemStackView
                encryptionPanel: encryptionPanel
                statsPanel: statsPanel
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: Utils.getSizeWithScreenRatio(23)

                Control.StackView {
                    id: middleItemStackView
                    objectName: "middleItemStackView"

                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    initialItem: inCallItem
                }

                CallSettingsPanel {
                    id: rightPanel

                    readonly property string loadedName: contentLoader.item ? contentLoader.item.objectName : ""

                    function replace(panel: Component): void {
                        customHeaderButtons = []
                        contentLoader.sourceComponent = panel
                    }

                    objectName: "rightPanel"
                    Layout.fillHeight: true
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(393)
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(20)
                    Layout.topMargin: Utils.getSizeWithScreenRatio(10)
                    visible: false
                    //: "Add"
                    headerValidateButtonText: qsTr("add")
                    // The conversation draws its own header edge to edge.
                    topPadding: loadedName === "chatPanel" ? 0 : Utils.getSizeWithScreenRatio(20)
                    leftPadding: loadedName === "chatPanel" ? 0 : Utils.getSizeWithScreenRatio(17)
                    rightPadding: loadedName === "chatPanel" ? 0 : Utils.getSizeWithScreenRatio(5)
                    onVisibleChanged: {
                        if (!visible)
                            contentLoader.sourceComponent = null
                    }
                    Keys.onTabPressed: event => {
                        const from = mainWindow.activeFocusItem ? mainWindow.activeFocusItem : rightPanel
                        const next = from.nextItemInFocusChain(true)
                        if (next && Utils.isDescendant(next, rightPanel))
                            next.forceActiveFocus(Qt.TabFocusReason)
                        else
                            mainWindow.videoCameraButton.forceActiveFocus(Qt.TabFocusReason)
                        event.accepted = true
                    }
                    Connections {
                        target: rightPanel.contentLoader
                        function onItemChanged() {
                            mainWindow.followSidePanelContent()
                        }
                    }
                }
            }

            // The dock of the transfer and new-call panels' dial pads, at the side panel's bottom.
            Item {
                id: numericPadContainer

                // The dial pad docked here; it goes with its panel.
                property NumericPadPopup pad: null

                objectName: "numericPadContainer"
                parent: rightPanel
                width: rightPanel.width
                y: rightPanel.height - height
                height: pad ? pad.height : childrenRect.height
            }

            CallsWindowControlBar {
                id: bottomButtonsLayout

                Layout.alignment: Qt.AlignHCenter
                window: mainWindow
                rightPanel: rightPanel
                visible: mainWindow.inCallShown
                callTransferPanel: callTransferPanel
                newCallPanel: newCallPanel
                callListPanel: callListPanel
                chatPanel: chatPanel
                dialerPanel: dialerPanel
                settingsPanel: settingsPanel
                screencastPanel: screencastPanel
                participantListPanel: participantListPanel
                changeLayoutPanel: changeLayoutPanel
                statsButton: headerItem.statsButton
            }
        }

        Control.Control {
            id: zrtpValidationToast

            function open(): void {
                if (mainWindow.isConference)
                    return
                y = headerItem.height / 2
                autoCloseZrtpToast.restart()
            }

            objectName: "zrtpValidationToast"
            z: 2
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height * 2
            topPadding: Utils.getSizeWithScreenRatio(8)
            bottomPadding: Utils.getSizeWithScreenRatio(8)
            leftPadding: Utils.getSizeWithScreenRatio(50)
            rightPadding: Utils.getSizeWithScreenRatio(50)
            clip: true
            Behavior on y {
                NumberAnimation {
                    duration: 1000
                }
            }
            background: Rectangle {
                color: DefaultStyle.grey_0
                border.color: DefaultStyle.info_500_main
                border.width: Utils.getSizeWithScreenRatio(1)
                radius: Utils.getSizeWithScreenRatio(50)
            }
            contentItem: RowLayout {
                EffectImage {
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                    fillMode: Image.PreserveAspectFit
                    imageSource: AppIcons.trusted
                }
                Text {
                    width: implicitWidth
                    color: DefaultStyle.info_500_main
                    font.pixelSize: Utils.getSizeWithScreenRatio(14)
                    //: "Device trusted"
                    text: qsTr("call_can_be_trusted_toast")
                }
            }
        }
    }

    // The buttons of the control bar, by the names the rest of the window uses.
    readonly property Item endCallButton: bottomButtonsLayout.endCallButton
    readonly property Item videoCameraButton: bottomButtonsLayout.videoCameraButton
    readonly property Item audioMicrophoneButton: bottomButtonsLayout.audioMicrophoneButton
    readonly property Item controlCallButtons: bottomButtonsLayout.controlCallButtons

    Component {
        id: waitingRoom

        WaitingRoom {
            id: waitingRoomIn

            objectName: "waitingRoom"
            call: mainWindow.call
            onSettingsButtonCheckedChanged: {
                if (settingsButtonChecked) {
                    mainWindow.openSidePanel(settingsPanel)
                } else {
                    rightPanel.visible = false
                }
            }
            onJoinConfRequested: uri => mainWindow.joinConference(uri, {
                "microEnabled": waitingRoomIn.microEnabled,
                "localVideoEnabled": waitingRoomIn.localVideoEnabled
            })
            onCancelJoiningRequested: mainWindow.cancelJoinConference()
            onCancelAfterJoinRequested: mainWindow.cancelAfterJoin()
            Connections {
                target: mainWindow
                function onSetUpConferenceRequested(conferenceInfo: var): void {
                    waitingRoomIn.conferenceInfo = conferenceInfo
                }
            }
            Connections {
                target: rightPanel
                function onVisibleChanged() {
                    if (!rightPanel.visible)
                        waitingRoomIn.settingsButtonChecked = false
                }
            }
        }
    }

    Component {
        id: inCallItem

        // Built at once, never incubated: the call's view swaps its layouts and tiles as devices come and go, and a
        // swap inside an incubation still running deletes delegates the incubation goes on to use.
        Item {
            objectName: "inCallItem"

            CallLayout {
                anchors.fill: parent
                anchors.leftMargin: Utils.getSizeWithScreenRatio(20)
                anchors.topMargin: Utils.getSizeWithScreenRatio(10)
                anchors.rightMargin: rightPanel.visible ? 0 : Utils.getSizeWithScreenRatio(10)
                call: mainWindow.call
                callTerminatedByUser: mainWindow.callTerminatedByUser
            }
        }
    }

    Component {
        id: callTransferPanel

        CallTransferPanel {
            objectName: "callTransferPanel"
            height: rightPanel.contentItemHeight
            window: mainWindow
            padContainer: numericPadContainer
            onCloseRequested: rightPanel.visible = false
        }
    }
    Component {
        id: newCallPanel

        NewCallPanel {
            objectName: "newCallPanel"
            height: rightPanel.contentItemHeight
            window: mainWindow
            sidePanel: rightPanel
            padContainer: numericPadContainer
            onCloseRequested: rightPanel.visible = false
        }
    }
    Component {
        id: dialerPanel

        DialerPanel {
            objectName: "dialerPanel"
            height: rightPanel.contentItemHeight
            window: mainWindow
            calls: callsModel
            onCloseRequested: rightPanel.visible = false
        }
    }
    Component {
        id: callListPanel

        ColumnLayout {
            objectName: "callListPanel"
            height: rightPanel.contentItemHeight
            spacing: 0
            Keys.onEscapePressed: event => {
                rightPanel.visible = false
                event.accepted = true
            }
            // Runs after the window's own follow-up, which clears the header's buttons first.
            Connections {
                target: rightPanel.contentLoader
                function onItemChanged() {
                    if (rightPanel.contentLoader.item && rightPanel.contentLoader.item.objectName === "callListPanel")
                        rightPanel.customHeaderButtons = mergeCallPopupButton.createObject(rightPanel)
                }
            }
            RoundedPane {
                Layout.fillWidth: true
                Layout.maximumHeight: rightPanel.height
                Layout.margins: Utils.getSizeWithScreenRatio(16)
                Layout.topMargin: Utils.getSizeWithScreenRatio(15)
                visible: callList.contentHeight > 0
                leftPadding: Utils.getSizeWithScreenRatio(16)
                rightPadding: Utils.getSizeWithScreenRatio(6)
                topPadding: Utils.getSizeWithScreenRatio(15)
                bottomPadding: Utils.getSizeWithScreenRatio(16)
                contentItem: callList

                CallListView {
                    id: callList
                    objectName: "callList"
                }
            }
            Item {
                Layout.fillHeight: true
            }
        }
    }
    Component {
        id: mergeCallPopupButton

        PopupButton {
            id: mergeButton

            objectName: "mergeCallPopupButton"
            visible: callsModel.count >= 2
            popup.contentItem: IconLabelButton {
                objectName: "mergeAllEntry"
                icon.source: AppIcons.arrowsMerge
                icon.width: Utils.getSizeWithScreenRatio(32)
                icon.height: Utils.getSizeWithScreenRatio(32)
                textSize: Utils.getSizeWithScreenRatio(14)
                //: "Merge all calls"
                text: qsTr("call_action_merge_calls")
                onClicked: {
                    callsModel.lMergeAll()
                    mergeButton.close()
                }
            }
        }
    }
    Component {
        id: chatPanel

        Control.Control {
            objectName: "chatPanel"
            height: rightPanel.contentItemHeight
            padding: 0
            background: Item {}
            contentItem: chatView

            SelectedChatView {
                id: chatView

                objectName: "chatView"
                width: parent.width
                height: rightPanel.contentItemHeight
                call: mainWindow.call
                chat: mainWindow.chat
                Keys.onEscapePressed: event => {
                    rightPanel.visible = false
                    event.accepted = true
                }
                Component.onCompleted: forceActiveFocus()
            }
            Connections {
                target: rightPanel.contentLoader
                function onItemChanged() {
                    if (rightPanel.contentLoader.item && rightPanel.contentLoader.item.objectName === "chatPanel")
                        rightPanel.customHeaderButtons = chatView.callHeaderContent
                }
            }
        }
    }
    Component {
        id: settingsPanel

        MultimediaSettings {
            id: inSettingsPanel
            objectName: "settingsPanel"
            call: mainWindow.call
            Keys.onEscapePressed: event => {
                rightPanel.visible = false
                event.accepted = true
            }
        }
    }
    Component {
        id: participantListPanel

        ParticipantListPanel {
            objectName: "participantListPanel"
            height: rightPanel.contentItemHeight
            window: mainWindow
            sidePanel: rightPanel
            onCloseRequested: rightPanel.visible = false
        }
    }
    Component {
        id: changeLayoutPanel

        ChangeLayoutForm {
            objectName: "changeLayoutPanel"
            height: rightPanel.contentItemHeight
            call: mainWindow.call
            Keys.onEscapePressed: event => {
                rightPanel.visible = false
                event.accepted = true
            }
            onChangeLayoutRequested: index => mainWindow.changeLayout(index)
        }
    }
    Component {
        id: screencastPanel

        Control.Control {
            id: screencastControl

            property bool loaded: false
            objectName: "screencastPanel"
            Keys.onEscapePressed: event => {
                rightPanel.visible = false
                event.accepted = true
            }
            Component.onCompleted: loaded = true
            contentItem: ScreencastSettings {
                call: mainWindow.call
                // Sharing that starts here closes the panel; one already running when it opens keeps it open.
                onIsLocalScreenSharingChanged: if (isLocalScreenSharing && screencastControl.loaded)
                                                   rightPanel.visible = false
            }
        }
    }
    Component {
        id: encryptionPanel

        EncryptionSettings {
            objectName: "encryptionPanel"
            call: mainWindow.call
            onEncryptionValidationRequested: mainWindow.openZrtpValidation()
        }
    }
    Component {
        id: statsPanel

        CallStatistics {
            objectName: "statsPanel"
            call: mainWindow.call
        }
    }
}
