pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The video area of a call: the active speaker view, the grid of every device or a panel waiting for others, chosen
// again whenever the devices, the layout or screen sharing change; a movable local preview over it and, once the
// call is over, how it ended.
Item {
    id: mainItem

    property CallGui call
    property ConferenceGui conference: call && call.core && call.core.conference ? call.core.conference : null
    property bool callTerminatedByUser: false
    property bool callStarted: !!call && call.core.isStarted
    readonly property int callState: call && call.core ? call.core.state : ParlovoxEnums.CallState.Idle
    property int conferenceLayout: call && call.core ? call.core.conferenceVideoLayout
                                                     : ParlovoxEnums.ConferenceLayout.ActiveSpeaker
    property int participantDeviceCount: conference ? conference.core.participantDeviceCount : -1
    property int lastConfLayoutBeforeSharing: -1
    property string localAddress: !call || !call.core ? ""
                                : conference && conference.core.me && conference.core.me.core
                                  ? conference.core.me.core.sipAddress
                                  : call.core.localAddress
    property bool previewHiddenForGood: false

    // Every request runs once, after the event that asked for it.
    function requestLayout(): void {
        Qt.callLater(function () {
            mainItem.setConferenceLayout()
        })
    }

    // The old view goes before the new one comes, even when the same view is chosen again: a view with live video
    // lets go of its renderers first, and a dragged preview returns to its corner.
    function setConferenceLayout(): void {
        callLayout.sourceComponent = null
        if (conference && !conference.core.isLocalScreenSharing && lastConfLayoutBeforeSharing !== -1) {
            conferenceLayout = lastConfLayoutBeforeSharing
            lastConfLayoutBeforeSharing = -1
        }
        if (!conference || conference.core.isScreenSharingEnabled
                || (conferenceLayout === ParlovoxEnums.ConferenceLayout.ActiveSpeaker && participantDeviceCount > 1))
            callLayout.sourceComponent = activeSpeakerComponent
        else if (participantDeviceCount <= 1)
            callLayout.sourceComponent = waitingForOthersComponent
        else
            callLayout.sourceComponent = gridComponent
    }

    onCallStateChanged: {
        if (callState === ParlovoxEnums.CallState.End || callState === ParlovoxEnums.CallState.Released)
            previewHiddenForGood = true
    }
    onParticipantDeviceCountChanged: requestLayout()
    onConferenceLayoutChanged: {
        console.log("CallLayout change : " + conferenceLayout)
        requestLayout()
    }
    Component.onCompleted: requestLayout()

    Connections {
        target: mainItem.conference ? mainItem.conference.core : null
        ignoreUnknownSignals: true
        function onIsScreenSharingEnabledChanged() {
            mainItem.requestLayout()
        }
        function onIsLocalScreenSharingChanged() {
            if (mainItem.conference.core.isLocalScreenSharing)
                mainItem.lastConfLayoutBeforeSharing = mainItem.conferenceLayout
            mainItem.requestLayout()
        }
    }

    // A host, not a loader: the views are components of this file, bound to it.
    ComponentHost {
        id: callLayout

        objectName: "callLayoutLoader"
        anchors.fill: parent
        sourceComponent: mainItem.participantDeviceCount === 0 ? waitingForOthersComponent : activeSpeakerComponent
    }

    Component {
        id: activeSpeakerComponent
        ActiveSpeakerLayout {
            call: mainItem.call
        }
    }

    Component {
        id: gridComponent
        CallGridLayout {
            call: mainItem.call
            localAddress: mainItem.localAddress
        }
    }

    Component {
        id: waitingForOthersComponent

        Rectangle {
            objectName: "waitingForOthers"
            color: DefaultStyle.grey_600
            radius: Utils.getSizeWithScreenRatio(15)

            ColumnLayout {
                anchors.centerIn: parent
                width: waitText.implicitWidth
                spacing: Utils.getSizeWithScreenRatio(22)

                Text {
                    id: waitText

                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(67)
                    Layout.alignment: Qt.AlignHCenter
                    horizontalAlignment: Text.AlignHCenter
                    color: DefaultStyle.grey_0
                    font.pixelSize: Utils.getSizeWithScreenRatio(30)
                    font.weight: Utils.getSizeWithScreenRatio(300)
                    //: "Waiting for other participants…"
                    text: qsTr("conference_call_empty")
                }
                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: shareLinkButton.implicitHeight
                    BigButton {
                        id: shareLinkButton

                        objectName: "shareLinkButton"
                        anchors.centerIn: parent
                        color: "transparent"
                        hoveredColor: "transparent"
                        pressedColor: DefaultStyle.main2_200
                        borderColor: DefaultStyle.main2_400
                        icon.source: AppIcons.shareNetwork
                        contentImageColor: DefaultStyle.main2_400
                        textColor: DefaultStyle.main2_400
                        //: "Share link"
                        text: qsTr("conference_share_link_title")
                        onClicked: {
                            if (!mainItem.conference)
                                return
                            // The "Copied" toast only for a copy that took place.
                            const window = mainItem.Window.window as AbstractWindow
                            if (UtilsCpp.copyToClipboard(mainItem.conference.core.uri))
                                //: "Copied"
                                window.showInformationPopup(qsTr("copied"),
                                                            //: "The meeting link has been copied to the clipboard"
                                                            qsTr("information_popup_meeting_address_copied_to_clipboard"), true)
                            else
                                //: "Error"
                                window.showInformationPopup(qsTr("information_popup_error_title"), "", false)
                        }
                    }
                }
            }
        }
    }

    Sticker {
        id: preview

        property VariantObject accountObj: UtilsCpp.findLocalAccountByAddress(mainItem.localAddress)

        objectName: "preview"
        qmlName: "P"
        width: Utils.getSizeWithScreenRatio(300)
        height: Utils.getSizeWithScreenRatio(180)
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: Utils.getSizeWithScreenRatio(20)
        anchors.bottomMargin: Utils.getSizeWithScreenRatio(10)
        previewEnabled: true
        call: mainItem.call
        account: accountObj && accountObj.value ? accountObj.value : null
        displayAll: false
        displayPresence: false
        visible: !mainItem.previewHiddenForGood
                 && (callLayout.sourceComponent === activeSpeakerComponent
                     || callLayout.sourceComponent === waitingForOthersComponent)
                 && !(mainItem.conference && mainItem.conference.core.isScreenSharingEnabled)
                 && mainItem.participantDeviceCount <= 2
                 && mainItem.callState !== ParlovoxEnums.CallState.OutgoingProgress
                 && mainItem.callState !== ParlovoxEnums.CallState.OutgoingRinging
                 && mainItem.callState !== ParlovoxEnums.CallState.OutgoingInit
        onVideoEnabledChanged: console.log("Preview : " + videoEnabled + " / " + visible + " / " + String(mainItem.call))

        MovableMouseArea {
            id: previewMouseArea

            anchors.fill: parent
            movableArea: mainItem
            margin: Utils.getSizeWithScreenRatio(10)
            function resetPosition(): void {
                preview.anchors.right = mainItem.right
                preview.anchors.bottom = mainItem.bottom
                preview.anchors.rightMargin = previewMouseArea.margin
                preview.anchors.bottomMargin = previewMouseArea.margin
            }
            onVisibleChanged: if (!visible) resetPosition()
            onRequestResetPosition: resetPosition()
            drag.target: preview
            onDraggingChanged: if (dragging) {
                preview.anchors.right = undefined
                preview.anchors.bottom = undefined
            }
        }
    }

    Text {
        id: callTerminatedText

        objectName: "callTerminatedText"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: Utils.getSizeWithScreenRatio(25)
        z: 1
        width: implicitWidth
        color: DefaultStyle.grey_0
        font.pixelSize: Utils.getSizeWithScreenRatio(22)
        font.weight: Utils.getSizeWithScreenRatio(300)
        visible: mainItem.callState === ParlovoxEnums.CallState.End || mainItem.callState === ParlovoxEnums.CallState.Error
                 || mainItem.callState === ParlovoxEnums.CallState.Released
        text: mainItem.conference
              //: "You have left the meeting"
              ? qsTr("meeting_event_conference_destroyed")
              : mainItem.callTerminatedByUser
                //: "You have ended the call"
                ? qsTr("call_ended_by_user")
                : mainItem.callStarted
                  //: "Your caller has ended the call"
                  ? qsTr("call_ended_by_remote")
                  : mainItem.call ? mainItem.call.core.lastErrorMessage : ""
    }
}
