pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// The calls in progress, each with its name, state, pause and end buttons; in transfer mode without the current
// call, offering to transfer the current call to each other established call.
ListView {
    id: mainItem

    property bool isTransferList: false
    property string currentRemoteAddress: AppCpp.calls && AppCpp.calls.currentCall
                                          ? AppCpp.calls.currentCall.core.remoteAddress : ""

    signal transferCallToAnotherRequested(CallGui dest)

    implicitHeight: contentHeight
    spacing: Utils.getSizeWithScreenRatio(15)
    clip: true
    onCountChanged: forceLayout()

    model: CallProxy {
        id: callProxy
        sourceModel: AppCpp.calls
        showCurrentCall: !mainItem.isTransferList
    }

    delegate: RowLayout {
        id: callInformationItem

        required property CallGui modelData
        property VariantObject remoteNameObj: UtilsCpp.getDisplayName(modelData.core.remoteAddress)
        property var callName: modelData.core.isConference && !SettingsCpp.disableMeetingsFeature && modelData.core.conference
                               ? modelData.core.conference.core.subject
                               : remoteNameObj ? remoteNameObj.value : ""
        readonly property int callState: modelData.core.state

        width: mainItem.width
        height: Utils.getSizeWithScreenRatio(45)
        spacing: Utils.getSizeWithScreenRatio(8)

        Avatar {
            id: delegateAvatar

            objectName: "delegateAvatar"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
            _address: callInformationItem.modelData.core.remoteAddress
            isConference: callInformationItem.modelData.core.isConference
            shadowEnabled: false
            secured: securityLevel === ParlovoxEnums.SecurityLevel.EndToEndEncryptedAndVerified
        }
        ColumnLayout {
            spacing: 0
            Layout.fillWidth: true
            Text {
                objectName: "delegateName"
                Layout.fillWidth: true
                text: callInformationItem.callName
                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                maximumLineCount: 1
            }
            Text {
                id: callStateText

                property string type: callInformationItem.modelData.core.isConference
                                      //: "Meeting"
                                      ? qsTr("meeting")
                                      //: "Call"
                                      : qsTr("call")
                objectName: "callStateText"
                Layout.fillWidth: true
                Layout.rightMargin: Utils.getSizeWithScreenRatio(2)
                text: callInformationItem.callState === ParlovoxEnums.CallState.Paused
                      || callInformationItem.callState === ParlovoxEnums.CallState.PausedByRemote
                      //: "%1 paused"
                      ? qsTr("paused_call_or_meeting").arg(type)
                      //: "Ongoing %1"
                      : qsTr("ongoing_call_or_meeting").arg(type)
                font.pixelSize: Utils.getSizeWithScreenRatio(12)
                font.weight: Utils.getSizeWithScreenRatio(300)
            }
        }
        Item {
            Layout.fillWidth: true
        }
        Button {
            id: transferButton

            objectName: "transferButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
            Layout.alignment: Qt.AlignVCenter
            icon.source: AppIcons.transferCall
            style: ButtonStyle.noBackground
            visible: mainItem.isTransferList && mainItem.currentRemoteAddress !== callInformationItem.modelData.core.remoteAddress
                     && callInformationItem.callState !== ParlovoxEnums.CallState.IncomingReceived
                     && callInformationItem.callState !== ParlovoxEnums.CallState.PushIncomingReceived
                     && callInformationItem.callState !== ParlovoxEnums.CallState.OutgoingInit
                     && callInformationItem.callState !== ParlovoxEnums.CallState.OutgoingProgress
                     && callInformationItem.callState !== ParlovoxEnums.CallState.OutgoingRinging
                     && callInformationItem.callState !== ParlovoxEnums.CallState.OutgoingEarlyMedia
                     && callInformationItem.callState !== ParlovoxEnums.CallState.IncomingEarlyMedia
            //: "Transfer call %1"
            Accessible.name: qsTr("transfer_call_name_accessible_name").arg(callInformationItem.callName)
            onClicked: mainItem.transferCallToAnotherRequested(callInformationItem.modelData)
        }
        Button {
            id: pausingButton

            property bool pausedByUser: callInformationItem.callState === ParlovoxEnums.CallState.Paused
            objectName: "pausingButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(28)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
            Layout.alignment: Qt.AlignVCenter
            leftPadding: Utils.getSizeWithScreenRatio(5)
            rightPadding: Utils.getSizeWithScreenRatio(5)
            topPadding: Utils.getSizeWithScreenRatio(5)
            bottomPadding: Utils.getSizeWithScreenRatio(5)
            icon.source: pausedByUser ? AppIcons.play : AppIcons.pause
            icon.width: Utils.getSizeWithScreenRatio(18)
            icon.height: Utils.getSizeWithScreenRatio(18)
            color: pausedByUser ? DefaultStyle.success_500_main : DefaultStyle.grey_500
            contentImageColor: DefaultStyle.grey_0
            enabled: callInformationItem.callState !== ParlovoxEnums.CallState.PausedByRemote
            Accessible.name: pausedByUser
                             //: "Resume %1 call"
                             ? qsTr("resume_call_name_accessible_name").arg(callInformationItem.callName)
                             //: "Pause %1 call"
                             : qsTr("pause_call_name_accessible_name").arg(callInformationItem.callName)
            KeyNavigation.left: endCallButton
            KeyNavigation.right: endCallButton
            onClicked: callInformationItem.modelData.core.lSetPaused(!callInformationItem.modelData.core.paused)
        }
        SmallButton {
            id: endCallButton

            objectName: "endCallButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(38)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
            Layout.alignment: Qt.AlignVCenter
            style: ButtonStyle.phoneRed
            icon.source: AppIcons.endCall
            icon.width: Utils.getSizeWithScreenRatio(18)
            icon.height: Utils.getSizeWithScreenRatio(18)
            contentImageColor: DefaultStyle.grey_0
            //: "End %1 call"
            Accessible.name: qsTr("end_call_name_accessible_name").arg(callInformationItem.callName)
            KeyNavigation.left: pausingButton
            KeyNavigation.right: pausingButton
            onClicked: {
                var callsWindow = mainItem.Window.window as CallsWindow
                callsWindow.callTerminatedByUser = true
                callsWindow.endCall(callInformationItem.modelData)
            }
        }
    }
}
