import QtQuick
import QtTest
import Parlovox

// The password dialog: the password reaches the callback once, on Connection with a non-empty field, and never
// otherwise; the callback object goes with the dialog.
TestCase {
    id: testCase

    name: "AuthenticationDialog"
    width: 900
    height: 700
    visible: true
    when: windowShown

    // Offers cb as the program's callback helper does, and records what it was handed. The dialog destroys it.
    Component {
        id: callbackComponent

        QtObject {
            property var received: []

            function cb(value) {
                received.push(value);
            }
        }
    }

    Component {
        id: dialogComponent

        AuthenticationDialog {}
    }

    function open(properties) {
        const dialog = createTemporaryObject(dialogComponent, testCase, properties || {});
        verify(dialog);
        dialog.open();
        tryCompare(dialog, "opened", true);
        return dialog;
    }

    function part(dialog, name) {
        const found = findChild(dialog.contentItem, name);
        verify(found, name);
        return found;
    }

    function test_messageNamesTheUser() {
        const dialog = open({
            "identity": "alice",
            "domain": "example.org"
        });
        compare(part(dialog, "heading").text, "Authentication required");
        compare(part(dialog, "message").text, "Login failed for account alice. You can enter your password again or check your account settings.");
        verify(!part(dialog, "firstButton").visible, "its own two buttons replace the default pair");
        verify(part(dialog, "cancelButton").visible);
        compare(part(dialog, "connectButton").text, "Connection");
    }

    function test_emptyPasswordIsRefusedInPlace() {
        const callback = callbackComponent.createObject(testCase);
        const dialog = open({
            "identity": "alice",
            "callback": callback
        });
        mouseClick(part(dialog, "connectButton"));
        const item = part(dialog, "passwordItem");
        compare(item.errorMessage, "Please enter a password");
        verify(part(dialog, "passwordEdit").isError);
        verify(dialog.opened);
        compare(callback.received, []);
        // The error line goes by itself.
        tryCompare(item, "errorTextVisible", false, 7000);
        verify(!part(dialog, "passwordEdit").isError);
    }

    function test_connectionHandsThePasswordOnceAsTyped() {
        const callback = callbackComponent.createObject(testCase);
        const dialog = open({
            "identity": "alice",
            "callback": callback
        });
        const field = part(dialog, "passwordEdit");
        field.forceActiveFocus();
        keyClick(Qt.Key_Space);
        keyClick(Qt.Key_S);
        keyClick(Qt.Key_3);
        keyClick(Qt.Key_Space);
        compare(dialog.password, " s3 ");
        mouseClick(part(dialog, "connectButton"));
        compare(callback.received, [" s3 "], "spaces count and nothing is trimmed");
        tryCompare(dialog, "visible", false);
    }

    function test_closingOtherwiseHandsNothing_data() {
        return [{
                "tag": "cancel"
            }, {
                "tag": "escape"
            }];
    }

    function test_closingOtherwiseHandsNothing(data) {
        const callback = callbackComponent.createObject(testCase);
        const dialog = open({
            "callback": callback
        });
        const field = part(dialog, "passwordEdit");
        field.forceActiveFocus();
        keyClick(Qt.Key_X);
        mouseClick(testCase, 3, 3);
        verify(dialog.opened, "a press outside the card does nothing");
        if (data.tag === "cancel")
            mouseClick(part(dialog, "cancelButton"));
        else {
            field.forceActiveFocus();
            keyClick(Qt.Key_Escape);
        }
        tryCompare(dialog, "visible", false);
        compare(callback.received, []);
    }

    function test_withoutCallbackConnectionStillCloses() {
        const dialog = open();
        part(dialog, "passwordEdit").text = "secret";
        mouseClick(part(dialog, "connectButton"));
        tryCompare(dialog, "visible", false);
    }

    function test_callbackGoesWithTheDialog() {
        const callback = callbackComponent.createObject(null);
        let gone = false;
        callback.Component.destruction.connect(() => gone = true);
        const dialog = dialogComponent.createObject(testCase, {
            "callback": callback
        });
        dialog.destroy();
        tryVerify(() => gone);
    }

    function test_keyNavigation() {
        const dialog = open();
        const field = part(dialog, "passwordEdit");
        const cancel = part(dialog, "cancelButton");
        const connect = part(dialog, "connectButton");
        field.forceActiveFocus();
        keyClick(Qt.Key_Down);
        verify(cancel.activeFocus);
        keyClick(Qt.Key_Right);
        verify(connect.activeFocus);
        keyClick(Qt.Key_Right);
        verify(cancel.activeFocus);
        keyClick(Qt.Key_Up);
        verify(field.activeFocus);
    }
}
