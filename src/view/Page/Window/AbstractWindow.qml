import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import QtQuick.Window
import Parlovox
import UtilsCpp
import DesktopToolsCpp
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The base of both top-level windows: toasts, the loading popup, confirmation dialogs for pages and native code,
// the choice of one of a contact's addresses, and the frame-rate overlay.
Control.ApplicationWindow {
    id: mainWindow

    property bool isFullscreen: visibility === Window.FullScreen

    function showInformationPopup(title, description, isSuccess) {
        if (isSuccess === undefined || isSuccess === null)
            isSuccess = true;
        var popup = popupComp.createObject(popupLayout, {
            "title": title,
            "description": description,
            "isSuccess": isSuccess
        });
        popup.index = popupLayout.popupList.length;
        popupLayout.popupList = popupLayout.popupList.concat([popup]);
        popup.open();
        popup.closePopup.connect(removeFromPopupLayout);
    }

    function removeFromPopupLayout(index) {
        var list = popupLayout.popupList.slice();
        list.splice(index, 1);
        popupLayout.popupList = list;
    }

    function showLoadingPopup(text, cancelButtonVisible, callback) {
        if (cancelButtonVisible === undefined || cancelButtonVisible === null)
            cancelButtonVisible = false;
        loadingPopup.text = text;
        loadingPopup.callback = callback;
        loadingPopup.cancelButtonVisible = cancelButtonVisible;
        loadingPopup.open();
    }

    function closeLoadingPopup() {
        loadingPopup.close();
    }

    function showConfirmationPopup(requestDialog) {
        console.log("Showing confirmation popup");
        var popup = confirmPopupComp.createObject(popupLayout, {
            "requestDialog": requestDialog
        });
        popup.open();
        popup.closed.connect(popup.destroy);
    }

    function showConfirmationLambdaPopup(title, text, details, callback, firstButtonText, secondButtonText, customContent) {
        console.log("Showing confirmation lambda popup");
        var popup = confirmPopupComp.createObject(popupLayout, {
            "title": title,
            "text": text,
            "details": details,
            "callback": callback
        });
        if (firstButtonText !== undefined && firstButtonText !== null)
            popup.firstButtonText = firstButtonText;
        if (secondButtonText !== undefined && secondButtonText !== null)
            popup.secondButtonText = secondButtonText;
        if (customContent !== undefined && customContent !== null)
            popup.content = customContent;
        popup.titleColor = DefaultStyle.main1_500_main;
        popup.open();
        popup.closed.connect(popup.destroy);
    }

    // Calls, opens a conversation or transfers to one of the contact's addresses: the only one at once, else the
    // user's choice.
    function runWithContactAddress(contact, parentItem, action, fallBackToPhoneNumber) {
        var addresses = contact.core.allAddresses;
        if (addresses && addresses.length > 1) {
            var chooser = addressChooserPopupComp.createObject(parentItem || contentItem, {
                "contact": contact
            });
            chooser.addressChosen.connect(function (address) {
                action(address);
                chooser.close();
            });
            chooser.closed.connect(chooser.destroy);
            chooser.open();
            return;
        }
        var address = contact.core.defaultAddress;
        if (fallBackToPhoneNumber) {
            if (!address && contact.core.phoneNumbers && contact.core.phoneNumbers.length > 0)
                address = contact.core.phoneNumbers[0].address;
            if (!address)
                return;
        }
        action(address);
    }

    function contactAddressCount(contact) {
        return contact.core.allAddresses ? contact.core.allAddresses.length : 0;
    }

    function startCallWithContact(contact, videoEnabled, parentItem) {
        if (!contact)
            return;
        console.log("START CALL WITH", contact.core.fullName, "addresses count", contactAddressCount(contact));
        runWithContactAddress(contact, parentItem, function (address) {
            UtilsCpp.createCall(address, {
                "localVideoEnabled": videoEnabled
            });
        }, true);
    }

    function sendMessageToContact(contact, parentItem) {
        if (!contact)
            return;
        console.log("SEND MESSAGE TO", contact.core.fullName, "addresses count", contactAddressCount(contact));
        runWithContactAddress(contact, parentItem, function (address) {
            mainWindow.displayChatPage(address);
        }, false);
    }

    function transferCallToContact(call, contact, parentItem) {
        if (!contact || !call)
            return;
        console.log("[AbstractWindow] Transfer call to", contact.core.fullName, "addresses count", contactAddressCount(contact), call);
        runWithContactAddress(contact, parentItem, function (address) {
            call.core.lTransferCall(address);
        }, true);
    }

    x: 0
    y: 0
    width: Math.min(Utils.getSizeWithScreenRatio(1512), Screen.desktopAvailableWidth)
    height: Math.min(Utils.getSizeWithScreenRatio(982), Screen.desktopAvailableHeight)

    onActiveChanged: {
        if (active)
            UtilsCpp.setLastActiveWindow(mainWindow);
    }
    onVisibleChanged: AppCpp.handleAppActivity()
    onIsFullscreenChanged: DesktopToolsCpp.screenSaverStatus = !isFullscreen
    Component.onDestruction: {
        if (UtilsCpp.getLastActiveWindow() === mainWindow)
            UtilsCpp.setLastActiveWindow(null);
    }

    MouseArea {
        anchors.fill: parent
        onClicked: mainWindow.contentItem.forceActiveFocus()
    }

    Component {
        id: popupComp

        InformationPopup {}
    }

    Component {
        id: confirmPopupComp

        Dialog {
            property var requestDialog
            property var callback
            property bool _answered: false

            text: requestDialog ? requestDialog.message : ""
            details: requestDialog ? requestDialog.details : ""
            firstButtonAccept: title.length === 0
            secondButtonAccept: title.length !== 0
            width: Utils.getSizeWithScreenRatio(title.length === 0 ? 278 : 637)
            Component.onCompleted: {
                if (details.length !== 0)
                    radius = 0;
            }
            onAccepted: {
                _answered = true;
                if (requestDialog)
                    requestDialog.result(1);
                else
                    callback(1);
            }
            onRejected: {
                _answered = true;
                if (requestDialog)
                    requestDialog.result(0);
                else
                    callback(0);
            }
            // Native code waits for an answer: a question closed without one, by Escape, is refused.
            onClosed: {
                if (!_answered && requestDialog) {
                    _answered = true;
                    requestDialog.result(0);
                }
            }
        }
    }

    Component {
        id: addressChooserPopupComp

        AddressChooserPopup {
            objectName: "addressChooserPopup"
        }
    }

    ColumnLayout {
        id: popupLayout

        property var popupList: []
        property int popupCount: popupList.length
        property real nextY: mainWindow.height

        objectName: "popupLayout"
        anchors.fill: parent

        onPopupCountChanged: {
            nextY = mainWindow.height;
            for (var i = 0; i < popupCount; ++i) {
                var popup = popupList[i];
                if (!popup)
                    continue;
                popup.y = nextY - popup.height;
                popup.index = i;
                nextY = nextY - popup.height - 15;
            }
        }
    }

    LoadingPopup {
        id: loadingPopup

        modal: true
        closePolicy: Control.Popup.NoAutoClose
        anchors.centerIn: parent
        padding: Utils.getSizeWithScreenRatio(20)
        underlineColor: DefaultStyle.main1_500_main
        radius: Utils.getSizeWithScreenRatio(15)
    }

    FPSCounter {
        anchors.top: parent.top
        anchors.left: parent.left
        height: 50
        width: fpsText.implicitWidth
        z: 100
        visible: !SettingsCpp.hideFps

        Text {
            id: fpsText

            font.bold: true
            font.italic: true
            font.pixelSize: Utils.getSizeWithScreenRatio(14)
            text: qsTr("fps_counter").arg(parent.fps)
            color: parent.fps < 30 ? DefaultStyle.danger_500_main : DefaultStyle.main2_900
        }
    }
}
