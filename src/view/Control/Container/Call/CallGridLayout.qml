pragma ComponentBehavior: Bound
import QtQuick
import QtQml.Models
import Parlovox
import UtilsCpp
import ConstantsCpp

// One video tile per device of the call's conference, in equal cells, this side's own first as its camera
// preview; outside a conference two tiles, the local preview and the remote party.
Mosaic {
    id: grid

    property alias call: allDevices.currentCall
    readonly property int callState: call && call.core ? call.core.state : ParlovoxEnums.CallState.Idle
    // Whose account the preview tile shows; the call's video area gives the conference's own address of this side.
    property string localAddress: call && call.core ? call.core.localAddress : ""

    margins: 0
    delegateModel: DelegateModel {
        id: gridModel

        property ParticipantDeviceProxy participantDevices: ParticipantDeviceProxy {
            id: allDevices

            qmlName: "G"
            Component.onCompleted: console.log("Loaded : " + allDevices + " = " + allDevices.count)
        }

        // The grid holds the first devices up to its limit; the others wait for a place to free up. Groups change
        // after the model's own change has been handled, never inside it.
        function fitLimit(): void {
            const limit = ConstantsCpp.MaxMosaicParticipants
            if (items.count <= limit && shownDevices.count === items.count)
                return
            if (items.count > limit)
                items.removeGroups(limit, items.count - limit, "shown")
            if (items.count > 0)
                items.addGroups(0, Math.min(items.count, limit), "shown")
        }

        groups: DelegateModelGroup {
            id: shownDevices

            name: "shown"
            includeByDefault: true
        }
        filterOnGroup: "shown"
        items.onChanged: Qt.callLater(gridModel.fitLimit)
        model: grid.call && grid.call.core.isConference ? allDevices : [0, 1]
        delegate: Item {
            id: avatarCell

            required property int index
            required property var modelData
            property ParticipantDeviceGui currentDevice: index >= 0 && grid.call && grid.call.core.isConference
                                                         ? modelData : null

            // The delegate model is letting the tile go: its video item must not hold a renderer any more.
            onCurrentDeviceChanged: if (index < 0) cameraView.enabled = false

            width: grid.cellWidth - Utils.getSizeWithScreenRatio(10)
            height: grid.cellHeight - Utils.getSizeWithScreenRatio(10)

            Sticker {
                id: cameraView

                property var accountObj: UtilsCpp.findLocalAccountByAddress(grid.localAddress)

                objectName: "gridTile" + avatarCell.index
                anchors.fill: parent
                previewEnabled: avatarCell.index === 0
                visible: grid.callState !== ParlovoxEnums.CallState.End
                         && grid.callState !== ParlovoxEnums.CallState.Released
                qmlName: "G_" + avatarCell.index
                call: grid.call && !grid.call.core.isConference ? grid.call : null
                account: avatarCell.index === 0 && accountObj && accountObj.value ? accountObj.value as AccountGui : null
                participantDevice: avatarCell.currentDevice
                // An audio-only call receives no member's video, whatever the members say they send.
                videoEnabled: avatarCell.currentDevice
                              ? avatarCell.currentDevice.core.videoEnabled
                                && grid.call.core.conferenceVideoLayout !== ParlovoxEnums.ConferenceLayout.AudioOnly
                              : !!grid.call && (previewEnabled ? grid.call.core.cameraEnabled
                                                               : grid.call.core.remoteVideoEnabled)
                displayAll: false
                displayPresence: false
                Component.onCompleted: console.log(qmlName + " is " + (call ? call.core.remoteAddress
                                                                       : participantDevice
                                                                         ? participantDevice.core.address
                                                                         : "addr_NotDefined"))
            }
        }
    }
}
