import QtQuick
import QtQuick.Layouts
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The person who speaks in one large tile: in a two-party call, the remote party with its name, address and video.
Item {
    id: mainItem

    property var call
    property var conference: call && call.core ? call.core.conference : null
    property var callState: call && call.core ? call.core.state : undefined

    RowLayout {
        anchors.fill: parent
        anchors.rightMargin: Utils.getSizeWithScreenRatio(10)
        spacing: Utils.getSizeWithScreenRatio(16)

        Sticker {
            id: activeSpeakerSticker

            objectName: "activeSpeakerSticker"
            Layout.fillWidth: true
            Layout.fillHeight: true
            previewEnabled: false
            call: mainItem.call
            videoEnabled: !!mainItem.call && mainItem.call.core.remoteVideoEnabled
            displayAll: !mainItem.conference
            securityBreach: !mainItem.conference && !!mainItem.call && mainItem.call.core.isMismatch
            qmlName: "AS"
            displayPresence: false
        }
    }
}
