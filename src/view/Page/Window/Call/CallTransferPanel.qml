import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Parlovox/view/Style/buttonStyle.js" as ButtonStyle

// Sends the window's call on: to an address typed here (blind transfer), or to another current call (attended
// transfer), each after the user's confirmation.
Control.Control {
    id: mainItem

    property var window
    readonly property var call: window ? window.call : null

    signal closeRequested

    function confirm(targetName, action) {
        //: "Confirm transfer"
        window.showConfirmationLambdaPopup(qsTranslate("CallsWindow", "call_transfer_confirm_dialog_tittle"),
                                           //: "You are going to transfer %1 to %2."
                                           qsTranslate("CallsWindow", "call_transfer_confirm_dialog_message").arg(call ? call.core.remoteName : "").arg(targetName),
                                           "", function (confirmed) {
                                               if (confirmed)
                                                   action()
                                           })
    }

    Keys.onEscapePressed: event => {
        mainItem.closeRequested()
        event.accepted = true
    }

    contentItem: ColumnLayout {
        spacing: Utils.getSizeWithScreenRatio(18)

        CallListView {
            objectName: "transferCallList"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            isTransferList: true
            onTransferCallToAnotherRequested: dest => {
                console.debug("transfer to", dest)
                mainItem.confirm(dest.core.remoteName, function () {
                    mainItem.call.core.lTransferCallToAnother(dest.core.remoteAddress)
                })
            }
        }
        TextField {
            id: addressField

            objectName: "transferAddressField"
            Layout.fillWidth: true
            backgroundColor: DefaultStyle.grey_0
            //: "Address or phone number"
            placeholderText: qsTranslate("CallsWindow", "call_transfer_address_placeholder")
            onAccepted: transferButton.clicked()
        }
        Button {
            id: transferButton

            objectName: "transferButton"
            Layout.fillWidth: true
            style: ButtonStyle.main
            enabled: addressField.text.trim().length > 0 && !!mainItem.call
            //: "Transfer"
            text: qsTranslate("CallsWindow", "call_transfer_button")
            onClicked: {
                const address = addressField.text.trim()
                mainItem.confirm(address, function () {
                    mainItem.call.core.lTransferCall(address)
                })
            }
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
