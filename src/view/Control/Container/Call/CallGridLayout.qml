import QtQuick
import QtQml.Models
import Parlovox
import UtilsCpp
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// One video tile per party of the call, in equal cells: the first is the local preview. Placed by the call's video
// area, whose `mainItem` gives the call's state and the local address.
Mosaic {
    id: grid

    property var call

    margins: 0
    delegateModel: DelegateModel {
        id: gridModel

        model: [0, 1]
        delegate: Item {
            id: avatarCell

            required property int index

            width: grid.cellWidth - Utils.getSizeWithScreenRatio(10)
            height: grid.cellHeight - Utils.getSizeWithScreenRatio(10)

            Sticker {
                id: cameraView

                property var accountObj: UtilsCpp.findLocalAccountByAddress(mainItem.localAddress)

                objectName: "gridTile" + avatarCell.index
                anchors.fill: parent
                previewEnabled: avatarCell.index == 0
                visible: mainItem.callState != ParlovoxEnums.CallState.End
                         && mainItem.callState != ParlovoxEnums.CallState.Released
                qmlName: "G_" + avatarCell.index
                call: grid.call && !grid.call.core.isConference ? grid.call : null
                account: avatarCell.index == 0 && accountObj ? accountObj.value : null
                displayAll: false
                displayPresence: false
                Component.onCompleted: console.log(qmlName + " is " + (call ? call.core.remoteAddress : "addr_NotDefined"))
            }
        }
    }
}
