import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Window
import Parlovox
import UtilsCpp
import DesktopToolsCpp
import SettingsCpp

// The base of both top-level windows: toasts, the loading popup, confirmation dialogs for pages and native code,
// the choice of one of a contact's addresses, and the frame-rate overlay.
Control.ApplicationWindow {
    id: mainWindow

    property bool isFullscreen: visibility === Window.FullScreen
    property var popups: null
    property var waitingToasts: []
    // Toasts asked for before the window's first picture wait for it rather than hold it up.
    property bool firstFrameShown: false
    // Made at their first use (the frame-rate overlay's is its first frame), the popups neither hold up a window's
    // first picture nor weigh on a window that shows none; a window opened for a call has them at once.
    property bool popupsAtOnce: false

    function windowPopups() {
        if (!popups) {
            const component = Qt.createComponent("WindowPopups.qml");
            popups = component.createObject(contentItem, {
                "window": mainWindow
            });
            if (!popups)
                console.warn("The window's popups could not be made: " + component.errorString());
            const waiting = waitingToasts;
            waitingToasts = [];
            for (const toast of waiting)
                showInformationPopup(toast.title, toast.description, toast.isSuccess);
        }
        return popups;
    }

    function showInformationPopup(title, description, isSuccess) {
        if (isSuccess === undefined || isSuccess === null)
            isSuccess = true;
        if (!popups && visible && !firstFrameShown) {
            waitingToasts = waitingToasts.concat([{
                        "title": title,
                        "description": description,
                        "isSuccess": isSuccess
                    }]);
            return;
        }
        const made = windowPopups();
        const layout = made.layout;
        var popup = made.informationPopup.createObject(layout, {
            "title": title,
            "description": description,
            "isSuccess": isSuccess
        });
        popup.index = layout.popupList.length;
        layout.popupList = layout.popupList.concat([popup]);
        popup.open();
        popup.closePopup.connect(removeFromPopupLayout);
    }

    function removeFromPopupLayout(index) {
        const layout = popups.layout;
        var list = layout.popupList.slice();
        list.splice(index, 1);
        layout.popupList = list;
    }

    function showLoadingPopup(text, cancelButtonVisible, callback) {
        if (cancelButtonVisible === undefined || cancelButtonVisible === null)
            cancelButtonVisible = false;
        const loadingPopup = windowPopups().loadingPopup;
        loadingPopup.text = text;
        loadingPopup.callback = callback;
        loadingPopup.cancelButtonVisible = cancelButtonVisible;
        loadingPopup.open();
    }

    function closeLoadingPopup(): void {
        if (popups)
            popups.loadingPopup.close();
    }

    function showConfirmationPopup(requestDialog) {
        console.log("Showing confirmation popup");
        const made = windowPopups();
        var popup = made.confirmationPopup.createObject(made.layout, {
            "requestDialog": requestDialog
        });
        popup.open();
        popup.closed.connect(popup.destroy);
    }

    function showConfirmationLambdaPopup(title, text, details, callback, firstButtonText, secondButtonText, customContent) {
        console.log("Showing confirmation lambda popup");
        const made = windowPopups();
        var popup = made.confirmationPopup.createObject(made.layout, {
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
            var chooser = windowPopups().addressChooserPopup.createObject(parentItem || contentItem, {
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
    Component.onCompleted: {
        if (popupsAtOnce)
            windowPopups();
    }
    Component.onDestruction: {
        if (UtilsCpp.getLastActiveWindow() === mainWindow)
            UtilsCpp.setLastActiveWindow(null);
    }

    MouseArea {
        anchors.fill: parent
        onClicked: mainWindow.contentItem.forceActiveFocus()
    }

    Connections {
        target: mainWindow
        enabled: !mainWindow.firstFrameShown

        function onFrameSwapped() {
            mainWindow.firstFrameShown = true;
            if (mainWindow.waitingToasts.length > 0 || !SettingsCpp.hideFps)
                mainWindow.windowPopups();
        }
    }

    // The frame-rate overlay is among the popups.
    Connections {
        target: SettingsCpp
        enabled: mainWindow.firstFrameShown && !mainWindow.popups

        function onHideFpsChanged() {
            if (!SettingsCpp.hideFps)
                mainWindow.windowPopups();
        }
    }
}
