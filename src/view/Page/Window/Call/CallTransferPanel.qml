import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp

// Sends the window's call on, after the user's confirmation: to a contact or an address typed in the search (blind
// transfer), or to another current call (attended transfer). Its dial pad docks at the bottom of the side panel and
// only types: its tones stay local.
Control.Control {
    id: mainItem

    property var window
    property var padContainer
    readonly property var call: window ? window.call : null
    readonly property NewCallForm newCallForm: contentItem as NewCallForm

    signal closeRequested

    // The dock takes the pad's height while the pad exists.
    Component.onCompleted: if (padContainer) padContainer.pad = numPadPopup
    Component.onDestruction: if (padContainer && padContainer.pad === numPadPopup) padContainer.pad = null

    function confirm(targetName, action) {
        //: "Confirm transfer"
        window.showConfirmationLambdaPopup(qsTranslate("CallsWindow", "call_transfer_confirm_dialog_tittle"),
                                           //: "You are going to transfer %1 to %2."
                                           qsTranslate("CallsWindow", "call_transfer_confirm_dialog_message")
                                           .arg(call ? call.core.remoteName : "").arg(targetName),
                                           "", function (confirmed) {
                                               if (confirmed)
                                                   action()
                                           })
    }

    // Return in the search sends the call to the typed address; without text there is nothing to confirm.
    function transferToTypedAddress() {
        const address = mainItem.newCallForm.searchBar.text.trim()
        if (address.length === 0 || !call)
            return
        confirm(address, function () {
            mainItem.call.core.lTransferCall(address)
        })
    }

    contentItem: NewCallForm {
        objectName: "newCallForm"
        focus: true
        groupCallVisible: false
        displayCurrentCalls: true
        searchBarColor: DefaultStyle.grey_0
        searchBarBorderColor: DefaultStyle.grey_200
        searchBarRightMaring: 0
        numPadPopup: numPadPopup
        Keys.onEscapePressed: event => {
            mainItem.closeRequested()
            event.accepted = true
        }
        Keys.onReturnPressed: mainItem.transferToTypedAddress()
        Keys.onEnterPressed: mainItem.transferToTypedAddress()
        onContactClicked: contact => {
            const window = UtilsCpp.getOrCreateCallsWindow()
            if (!window || !contact)
                return
            mainItem.confirm(contact.core.fullName, function () {
                window.transferCallToContact(window.call, contact, mainItem.newCallForm)
            })
        }
        onTransferCallToAnotherRequested: dest => {
            console.debug("transfer to", dest)
            mainItem.confirm(dest.core.remoteName, function () {
                mainItem.call.core.lTransferCallToAnother(dest.core.remoteAddress)
            })
        }
    }

    NumericPadPopup {
        id: numPadPopup

        objectName: "numPadPopup"
        parent: mainItem.padContainer
        width: mainItem.padContainer ? mainItem.padContainer.width : 0
        lastRowVisible: false
        roundedBottom: true
        leftPadding: Utils.getSizeWithScreenRatio(40)
        rightPadding: Utils.getSizeWithScreenRatio(40)
        topPadding: Utils.getSizeWithScreenRatio(41)
        bottomPadding: Utils.getSizeWithScreenRatio(18)
    }
}
