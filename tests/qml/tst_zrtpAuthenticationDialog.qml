import QtQuick
import QtTest
import Parlovox

// The security code check on the program's own ZRTP calls with a peer engine: its three faces, the codes it shows
// and what each action does to the call.
TestCase {
    id: testCase

    name: "ZrtpAuthenticationDialog"
    width: 900
    height: 800
    visible: true
    when: windowShown

    Component {
        id: dialogComponent

        ZrtpAuthenticationDialog {}
    }

    function cleanup() {
        verify(loopbackPeer.endCalls(), "the calls of the test ended");
    }

    function encryptedCall() {
        const call = loopbackPeer.encryptedCall();
        verify(call, "a ZRTP call the peer answered");
        return call;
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

    // A code button that is not the peer's code, or that is.
    function codeButton(dialog, right) {
        const found = codeButtons(dialog).find(b => (b.text === loopbackPeer.peerCode()) === right);
        verify(found, right ? "the peer's code" : "a wrong code");
        return found;
    }

    // The check the engine fails on a wrong code: unverified, and the cache marked as not matching.
    function failCheck(dialog, call) {
        mouseClick(codeButton(dialog, false));
        tryVerify(() => call.core.isMismatch && !call.core.tokenVerified, 5000, "the wrong code failed the check");
    }

    function test_codesFillTheGridInListOrder() {
        const call = encryptedCall();
        const dialog = open({
            "call": call
        });
        verify(call.core.localToken.length > 0);
        compare(part(dialog, "localCode").text, call.core.localToken);
        const codes = codeButtons(dialog).map(b => b.text);
        compare(codes, Array.from(call.core.remoteTokens));
        compare(codes.length, 4);
        verify(codes.includes(loopbackPeer.peerCode()), "the code the peer reads out is one of them");
        const buttons = codeButtons(dialog);
        waitForRendering(dialog.contentItem);
        verify(buttons[0].y === buttons[1].y && buttons[0].x < buttons[1].x, "first row: first then second");
        verify(buttons[2].y > buttons[0].y && buttons[2].x === buttons[0].x, "second row starts with the third");
    }

    // A wrong code fails the check, the peer's code passes it, and "no match" fails even a passed one; none of
    // them closes the dialog, which its owner does. Skipping closes it and leaves the call encrypted, unverified.
    function test_actionsReachTheCall() {
        const call = encryptedCall();
        const dialog = open({
            "call": call
        });
        consoleLog.record();
        const wrong = codeButton(dialog, false);
        mouseClick(wrong);
        compare(consoleLog.count("CHECK TOKEN " + wrong.text), 1);
        tryVerify(() => call.core.isMismatch && !call.core.tokenVerified, 5000, "a wrong code fails");
        mouseClick(codeButton(dialog, true));
        tryVerify(() => call.core.tokenVerified && !call.core.isMismatch, 5000, "the peer's code passes");
        mouseClick(part(dialog, "noMatchButton"));
        tryVerify(() => call.core.isMismatch && !call.core.tokenVerified, 5000, "no match fails the check");
        verify(dialog.opened, "checking a code leaves the dialog to its owner");
        mouseClick(part(dialog, "skipButton"));
        tryCompare(dialog, "visible", false);
        compare(call.core.state, ParlovoxEnums.CallState.StreamsRunning);
        compare(call.core.encryption, ParlovoxEnums.MediaEncryption.Zrtp);
        verify(loopbackPeer.peerCallRunning());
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
                "lostSecrets": false,
                "verified": false,
                "error": false,
                "band": DefaultStyle.info_500_main,
                "message": "To ensure encryption, we need to authenticate your contact's device. Please exchange your codes:"
            }, {
                "tag": "re-authentication",
                "lostSecrets": true,
                "verified": false,
                "error": false,
                "band": DefaultStyle.warning_600,
                "message": "To ensure encryption, we need to re-authenticate your contact's device. Exchange your codes:"
            }, {
                "tag": "mismatch of a verified device",
                "lostSecrets": true,
                "verified": true,
                "error": false,
                "band": DefaultStyle.warning_600,
                "message": "To ensure encryption, we need to authenticate your contact's device. Please exchange your codes:"
            }, {
                "tag": "security alert wins over the mismatch",
                "lostSecrets": true,
                "verified": false,
                "error": true,
                "band": DefaultStyle.danger_500_main
            }];
    }

    function test_faces(data) {
        let call = encryptedCall();
        compare(call.core.isMismatch, false, "a device never met has nothing to mismatch");
        if (data.lostSecrets) {
            verify(loopbackPeer.endCalls());
            call = loopbackPeer.encryptedCallAfterLostSecrets();
            verify(call, "a ZRTP call to the same device again");
            verify(call.core.isMismatch && !call.core.tokenVerified, "the program's secrets no longer match");
        }
        // The engine never reports both flags at once, but the core's are its own to set: the dialog reads both.
        if (data.verified)
            call.core.tokenVerified = true;
        const dialog = open({
            "call": call
        });
        // As the owner does once a check failed.
        if (data.error)
            failCheck(dialog, call);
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
            tryVerify(() => loopbackPeer.peerCallEnded(), 5000, "hanging up ends the call at the peer too");
            verify(dialog.opened, "the owner closes it when the call ends");
        }
    }

    // A new call or a new opening starts a fresh check rather than the alert of an earlier one.
    function test_securityErrorIsResetForANewCheck() {
        const first = encryptedCall();
        const second = encryptedCall();
        verify(second.core.localToken !== first.core.localToken, "each call has codes of its own");
        const dialog = open({
            "call": first
        });
        dialog.securityError = true;
        dialog.call = second;
        verify(dialog.opened, "another call keeps the dialog open");
        verify(!dialog.securityError);
        compare(part(dialog, "localCode").text, second.core.localToken);
        dialog.securityError = true;
        dialog.close();
        tryCompare(dialog, "visible", false);
        dialog.open();
        tryCompare(dialog, "opened", true);
        verify(!dialog.securityError);
    }

    function test_closingWays() {
        const call = encryptedCall();
        const dialog = open({
            "call": call
        });
        mouseClick(testCase, 3, 3);
        verify(dialog.opened, "a press outside does nothing");
        // The program's calls window came up with the call: the keys go to this window again.
        testCase.Window.window.requestActivate();
        tryVerify(() => testCase.Window.window.active);
        dialog.contentItem.forceActiveFocus();
        keyClick(Qt.Key_Escape);
        tryCompare(dialog, "visible", false);
        // Escape asks nothing of the call: no check, and the call goes on.
        verify(!call.core.tokenVerified && !call.core.isMismatch);
        compare(call.core.state, ParlovoxEnums.CallState.StreamsRunning);
        dialog.open();
        tryCompare(dialog, "opened", true);
        dialog.call = null;
        tryCompare(dialog, "visible", false);
    }
}
