import QtQuick
import QtTest
import Parlovox

// The security code check: its three faces, the codes it shows and the requests each action sends to the call.
TestCase {
    id: testCase

    name: "ZrtpAuthenticationDialog"
    width: 900
    height: 800
    visible: true
    when: windowShown

    // Stands in for a call handle until calls reach the interface: the core's codes and flags, and what was asked.
    Component {
        id: callComponent

        QtObject {
            property var requests: []
            property QtObject core: QtObject {
                property bool tokenVerified: false
                property bool isMismatch: false
                property string localToken: "4a7b"
                property var remoteTokens: ["zq1d", "p0b2", "8kkm", "x9ra"]

                function lCheckAuthenticationTokenSelected(token) {
                    requests.push("check:" + token);
                }
                function lSkipZrtpAuthentication() {
                    requests.push("skip");
                }
                function lTerminate() {
                    requests.push("terminate");
                }
            }
        }
    }

    Component {
        id: dialogComponent

        ZrtpAuthenticationDialog {}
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

    function codeButtons(dialog) {
        const grid = part(dialog, "securityGridView");
        const buttons = [];
        for (let i = 0; i < grid.children.length; ++i)
            if (grid.children[i].objectName === "codeButton")
                buttons.push(grid.children[i]);
        return buttons;
    }

    function test_codesFillTheGridInListOrder() {
        const call = createTemporaryObject(callComponent, testCase);
        const dialog = open({
            "call": call
        });
        compare(part(dialog, "localCode").text, "4a7b");
        const buttons = codeButtons(dialog);
        compare(buttons.map(b => b.text), ["zq1d", "p0b2", "8kkm", "x9ra"]);
        waitForRendering(dialog.contentItem);
        verify(buttons[0].y === buttons[1].y && buttons[0].x < buttons[1].x, "first row: first then second");
        verify(buttons[2].y > buttons[0].y && buttons[2].x === buttons[0].x, "second row starts with the third");
    }

    function test_actionsSendTheirRequests() {
        const call = createTemporaryObject(callComponent, testCase);
        const dialog = open({
            "call": call
        });
        consoleLog.record();
        mouseClick(codeButtons(dialog)[2]);
        compare(consoleLog.count("CHECK TOKEN 8kkm"), 1);
        mouseClick(part(dialog, "noMatchButton"));
        compare(call.requests, ["check:8kkm", "check: "], "no match sends one blank, never an empty string");
        verify(dialog.opened, "checking a code leaves the dialog to its owner");
        mouseClick(part(dialog, "skipButton"));
        compare(call.requests[2], "skip");
        tryCompare(dialog, "visible", false);
    }

    function test_withoutCallNothingIsSent() {
        const dialog = open();
        compare(part(dialog, "localCode").text, "");
        compare(codeButtons(dialog).length, 0);
        mouseClick(part(dialog, "noMatchButton"));
        verify(dialog.opened);
    }

    function test_faces_data() {
        return [{
                "tag": "code check",
                "error": false,
                "mismatch": false,
                "verified": false,
                "band": DefaultStyle.info_500_main,
                "message": "To ensure encryption, we need to authenticate your contact's device. Please exchange your codes:"
            }, {
                "tag": "re-authentication",
                "error": false,
                "mismatch": true,
                "verified": false,
                "band": DefaultStyle.warning_600,
                "message": "To ensure encryption, we need to re-authenticate your contact's device. Exchange your codes:"
            }, {
                "tag": "mismatch of a verified device",
                "error": false,
                "mismatch": true,
                "verified": true,
                "band": DefaultStyle.warning_600,
                "message": "To ensure encryption, we need to authenticate your contact's device. Please exchange your codes:"
            }, {
                "tag": "security alert wins over the mismatch",
                "error": true,
                "mismatch": true,
                "verified": false,
                "band": DefaultStyle.danger_500_main
            }];
    }

    function test_faces(data) {
        const call = createTemporaryObject(callComponent, testCase);
        call.core.isMismatch = data.mismatch;
        call.core.tokenVerified = data.verified;
        const dialog = open({
            "call": call
        });
        dialog.securityError = data.error;
        compare(Qt.colorEqual(findChild(dialog.background, "headerBand").color, data.band), true);
        compare(findChild(dialog.background, "warningShield").visible, data.error);
        compare(part(dialog, "skipButton").visible, !data.error);
        compare(part(dialog, "codeColumn").visible, !data.error);
        compare(part(dialog, "alertColumn").visible, data.error);
        compare(part(dialog, "noMatchButton").visible, !data.error);
        compare(part(dialog, "hangUpButton").visible, data.error);
        if (!data.error)
            compare(part(dialog, "message").text, data.message);
        else {
            mouseClick(part(dialog, "hangUpButton"));
            compare(call.requests, ["terminate"]);
            verify(dialog.opened, "the owner closes it when the call ends");
        }
    }

    // A new call or a new opening starts a fresh check rather than the alert of an earlier one.
    function test_securityErrorIsResetForANewCheck() {
        const first = createTemporaryObject(callComponent, testCase);
        const second = createTemporaryObject(callComponent, testCase);
        second.core.localToken = "77aa";
        const dialog = open({
            "call": first
        });
        dialog.securityError = true;
        dialog.call = second;
        verify(dialog.opened, "another call keeps the dialog open");
        verify(!dialog.securityError);
        compare(part(dialog, "localCode").text, "77aa");
        dialog.securityError = true;
        dialog.close();
        tryCompare(dialog, "visible", false);
        dialog.open();
        tryCompare(dialog, "opened", true);
        verify(!dialog.securityError);
    }

    function test_closingWays() {
        const call = createTemporaryObject(callComponent, testCase);
        const dialog = open({
            "call": call
        });
        mouseClick(testCase, 3, 3);
        verify(dialog.opened, "a press outside does nothing");
        dialog.contentItem.forceActiveFocus();
        keyClick(Qt.Key_Escape);
        tryCompare(dialog, "visible", false);
        compare(call.requests, [], "Escape asks nothing of the call");
        dialog.open();
        tryCompare(dialog, "opened", true);
        dialog.call = null;
        tryCompare(dialog, "visible", false);
    }
}
