import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp

// Starts another call: to a contact, without the camera, or to the address typed in the search or on the dial pad
// docked at the bottom of the side panel. Closes once the new call is the window's call.
Control.Control {
    id: mainItem

    property var window
    property var sidePanel
    property var padContainer
    readonly property NewCallForm newCallForm: contentItem as NewCallForm

    signal closeRequested

    // The dock takes the pad's height while the pad exists.
    Component.onCompleted: if (padContainer) padContainer.pad = numericPad
    Component.onDestruction: if (padContainer && padContainer.pad === numericPad) padContainer.pad = null

    function callTypedAddress() {
        mainItem.closeRequested()
        UtilsCpp.createCall(mainItem.newCallForm.searchBar.text)
    }

    Connections {
        target: mainItem.window
        function onCallChanged() {
            mainItem.closeRequested()
        }
    }

    contentItem: NewCallForm {
        objectName: "newCallForm"
        focus: true
        groupCallVisible: false
        searchBarColor: DefaultStyle.grey_0
        searchBarBorderColor: DefaultStyle.grey_200
        numPadPopup: numericPad
        Keys.onReturnPressed: mainItem.callTypedAddress()
        Keys.onEnterPressed: mainItem.callTypedAddress()
        onContactClicked: contact => mainItem.window.startCallWithContact(contact, false, mainItem.sidePanel)
    }

    NumericPadPopup {
        id: numericPad

        objectName: "numericPad"
        parent: mainItem.padContainer
        width: mainItem.padContainer ? mainItem.padContainer.width : 0
        roundedBottom: true
        leftPadding: Utils.getSizeWithScreenRatio(40)
        rightPadding: Utils.getSizeWithScreenRatio(40)
        topPadding: Utils.getSizeWithScreenRatio(41)
        bottomPadding: Utils.getSizeWithScreenRatio(18)
        onLaunchCall: mainItem.callTypedAddress()
    }
}
