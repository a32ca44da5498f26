import QtQuick
import QtQuick.Layouts
import Parlovox
import SettingsCpp

// Whom to call: a contact search with the numeric pad, a group call entry when the host offers it, and the user's
// other current calls as transfer targets when the host asks for them. The form only reports the choice; its host
// starts the call or the transfer.
CreationFormLayout {
    id: mainItem

    property bool groupCallVisible: false
    property bool displayCurrentCalls: false

    signal transferCallToAnotherRequested(CallGui dest)

    startGroupButtonText: qsTr("call_start_group_call_title")
    startGroupButtonVisible: groupCallVisible && !SettingsCpp.disableMeetingsFeature
    topLayoutVisible: displayCurrentCalls && callList.count > 0
    topContent: [
        Text {
            objectName: "currentCallsLabel"
            visible: callList.count > 0
            //: "Ongoing call"
            text: qsTr("call_transfer_active_calls_label")
            font.pixelSize: Typography.h4.pixelSize
            font.weight: Typography.h4.weight
        },
        Flickable {
            id: currentCallsArea

            objectName: "currentCallsArea"
            Layout.fillWidth: true
            Layout.preferredHeight: callListBackground.height
            Layout.maximumHeight: mainItem.height / 2
            contentHeight: callListBackground.height
            contentWidth: width

            RoundedPane {
                id: callListBackground

                anchors.left: parent.left
                anchors.right: parent.right
                contentItem: callList

                CallListView {
                    id: callList

                    objectName: "currentCallsList"
                    isTransferList: true
                    onTransferCallToAnotherRequested: dest => mainItem.transferCallToAnotherRequested(dest)
                }
            }
        }
    ]
}
