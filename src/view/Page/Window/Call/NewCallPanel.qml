import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Parlovox/view/Style/buttonStyle.js" as ButtonStyle

// Starts another call, without the camera, to an address typed here; closes once that call is the window's call.
Control.Control {
    id: mainItem

    property var window

    signal closeRequested

    Connections {
        target: mainItem.window
        function onCallChanged() {
            mainItem.closeRequested()
        }
    }

    contentItem: ColumnLayout {
        spacing: Utils.getSizeWithScreenRatio(18)

        TextField {
            id: addressField

            objectName: "newCallAddressField"
            Layout.fillWidth: true
            backgroundColor: DefaultStyle.grey_0
            //: "Address or phone number"
            placeholderText: qsTranslate("CallsWindow", "call_transfer_address_placeholder")
            onAccepted: callButton.clicked()
        }
        Button {
            id: callButton

            objectName: "newCallButton"
            Layout.fillWidth: true
            style: ButtonStyle.main
            enabled: addressField.text.trim().length > 0
            //: "Call"
            text: qsTranslate("CallsWindow", "call_new_call_button")
            onClicked: UtilsCpp.createCall(addressField.text.trim(), {"localVideoEnabled": false})
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
