pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox

// The person who speaks in one large tile (in a two-party call, the remote party with its name, address and
// video) and, beside it, a column of the conference's other devices, this side's own first as its camera preview.
Item {
    id: mainItem

    property alias call: allDevices.currentCall
    property ConferenceGui conference: call && call.core ? call.core.conference : null
    property int callState: call && call.core ? call.core.state : ParlovoxEnums.CallState.Idle
    property string activeSpeakerAddress
    property alias participantDevices: allDevices

    ParticipantDeviceProxy {
        id: allDevices

        qmlName: "AS"
        Component.onCompleted: console.log("Loaded : " + allDevices)
        onCountChanged: console.log("Device count changed : " + count)
    }

    RowLayout {
        anchors.fill: parent
        anchors.rightMargin: Utils.getSizeWithScreenRatio(10)
        spacing: Utils.getSizeWithScreenRatio(16)

        Sticker {
            id: activeSpeakerSticker

            property string address: participantDevice ? participantDevice.core.address : ""

            objectName: "activeSpeakerSticker"
            Layout.fillWidth: true
            Layout.fillHeight: true
            previewEnabled: false
            call: mainItem.call
            participantDevice: mainItem.conference ? mainItem.conference.core.activeSpeakerDevice : null
            videoEnabled: participantDevice ? participantDevice.core.videoEnabled
                                            : !!mainItem.call && mainItem.call.core.remoteVideoEnabled
            displayAll: !mainItem.conference
            securityBreach: !mainItem.conference && !!mainItem.call && mainItem.call.core.isMismatch
            qmlName: "AS"
            displayPresence: false

            Binding {
                target: mainItem
                property: "activeSpeakerAddress"
                value: activeSpeakerSticker.address
                when: true
            }
        }

        ListView {
            id: sideStickers

            objectName: "sideStickers"
            Layout.fillHeight: true
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(300)
            Layout.rightMargin: Utils.getSizeWithScreenRatio(10)
            Layout.bottomMargin: Utils.getSizeWithScreenRatio(10)
            visible: allDevices.count > 2 || (!!mainItem.conference && mainItem.conference.core.isScreenSharingEnabled)
            snapMode: ListView.SnapOneItem
            clip: true
            spacing: 0
            model: allDevices

            delegate: Item {
                id: sideDelegate

                required property ParticipantDeviceGui modelData
                required property int index
                // The big tile's device is not shown twice, also while it shares its screen: a device sends one
                // picture, which two tiles cannot both draw. The member speaking beside a share is in the column.
                readonly property bool shown: !!modelData && mainItem.callState != ParlovoxEnums.CallState.End
                                              && mainItem.callState != ParlovoxEnums.CallState.Released
                                              && modelData.core.address != mainItem.activeSpeakerAddress

                width: Utils.getSizeWithScreenRatio(300)
                height: shown ? Utils.getSizeWithScreenRatio(195) : 0
                visible: shown

                Sticker {
                    objectName: "sideSticker" + sideDelegate.index
                    anchors.fill: parent
                    anchors.bottomMargin: Utils.getSizeWithScreenRatio(15)
                    previewEnabled: sideDelegate.index == 0
                    visible: sideDelegate.shown
                    qmlName: "S_" + sideDelegate.index
                    participantDevice: sideDelegate.modelData
                    videoEnabled: sideDelegate.index == 0 ? !!mainItem.call && mainItem.call.core.cameraEnabled
                                                          : sideDelegate.modelData.core.videoEnabled
                    displayAll: false
                    displayPresence: false
                    Component.onCompleted: console.log(qmlName + " is "
                                                       + (participantDevice ? participantDevice.core.address : "-"))
                }
            }
        }
    }
}
