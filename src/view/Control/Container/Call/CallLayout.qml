import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The video area of a call: the active speaker view, a movable local preview and, once the call is over, how it
// ended.
Item {
    id: mainItem

    property var call
    property var conference: call && call.core ? call.core.conference : null
    property bool callTerminatedByUser: false
    property bool callStarted: !!call && call.core.isStarted
    readonly property var callState: call && call.core ? call.core.state : undefined
    property string localAddress: call && call.core ? call.core.localAddress : ""
    property bool previewHiddenForGood: false

    onCallStateChanged: {
        if (callState === ParlovoxEnums.CallState.End || callState === ParlovoxEnums.CallState.Released)
            previewHiddenForGood = true
    }

    Loader {
        id: callLayout

        objectName: "callLayoutLoader"
        anchors.fill: parent
        sourceComponent: activeSpeakerComponent
    }

    Component {
        id: activeSpeakerComponent
        ActiveSpeakerLayout {
            call: mainItem.call
        }
    }

    Sticker {
        id: preview

        property var accountObj: UtilsCpp.findLocalAccountByAddress(mainItem.localAddress)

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
        visible: !mainItem.previewHiddenForGood && callLayout.sourceComponent === activeSpeakerComponent
                 && mainItem.callState !== ParlovoxEnums.CallState.OutgoingProgress
                 && mainItem.callState !== ParlovoxEnums.CallState.OutgoingRinging
                 && mainItem.callState !== ParlovoxEnums.CallState.OutgoingInit
        onVideoEnabledChanged: console.log("Preview : " + videoEnabled + " / " + visible + " / " + String(mainItem.call))

        MovableMouseArea {
            id: previewMouseArea

            anchors.fill: parent
            movableArea: mainItem
            margin: Utils.getSizeWithScreenRatio(10)
            function resetPosition() {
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
