import QtQuick
import QtTest
import Parlovox

// The call's display elements on their own: the video tile's placeholder rules and the encryption panel, each over
// the program's real call to a second phone or to the conference server. The statistics cards show a real call's
// figures in the calls window's suite.
TestCase {
    id: testCase

    name: "CallDisplays"
    width: 900
    height: 800
    visible: true
    when: windowShown

    readonly property int callTimeout: 20000

    Component {
        id: stickerComponent
        Sticker {
            width: 400
            height: 300
        }
    }
    Component {
        id: encryptionComponent
        EncryptionSettings {
            width: 400
            height: 500
        }
    }
    Component {
        id: signalSpyComponent
        SignalSpy {}
    }

    function cleanup() {
        verify(callPeer.endCalls(), "every call of the case ended");
    }

    function visibleChild(parent, name) {
        const found = findChild(parent, name);
        verify(found, name);
        return found.visible;
    }

    // The program's call to the other phone, which rings there.
    function ringingCall(encryption, video) {
        const call = callPeer.ringPhone(encryption, video);
        verify(call, "the other phone rings");
        tryCompare(call.core, "state", ParlovoxEnums.CallState.OutgoingRinging, callTimeout);
        return call;
    }

    // The program's call, answered by the other phone.
    function runningCall(encryption) {
        const call = ringingCall(encryption, false);
        verify(callPeer.answer(false));
        tryCompare(call.core, "state", ParlovoxEnums.CallState.StreamsRunning, callTimeout);
        return call;
    }

    // Brings a call to the way a case names, or none.
    function reach(way) {
        switch (way) {
        case "none":
            return null;
        case "ringing":
            return ringingCall(ParlovoxEnums.MediaEncryption.None, false);
        case "idle":
            {
                const call = ringingCall(ParlovoxEnums.MediaEncryption.None, false);
                callPeer.readAsIdle(call);
                return call;
            }
        case "held by the phone":
            {
                const call = runningCall(ParlovoxEnums.MediaEncryption.None);
                verify(callPeer.hold());
                tryCompare(call.core, "state", ParlovoxEnums.CallState.PausedByRemote, callTimeout);
                return call;
            }
        case "held here":
            {
                const call = runningCall(ParlovoxEnums.MediaEncryption.None);
                call.core.lSetPaused(true);
                tryCompare(call.core, "state", ParlovoxEnums.CallState.Paused, callTimeout);
                return call;
            }
        case "running":
            return runningCall(ParlovoxEnums.MediaEncryption.None);
        }
        fail("no way " + way);
    }

    function test_stickerPlaceholder_data() {
        return [
            {tag: "nothing set", way: "none", preview: false, busy: false, pause: false, names: false},
            {tag: "outgoing ringing", way: "ringing", preview: false, busy: true, pause: false, names: true},
            {tag: "idle reads as no state", way: "idle", preview: false, busy: false, pause: false, names: true},
            {tag: "paused by remote, remote tile", way: "held by the phone", preview: false, busy: false, pause: true, names: false},
            {tag: "paused by remote, preview tile", way: "held by the phone", preview: true, busy: false, pause: false, names: false},
            {tag: "paused locally, preview tile", way: "held here", preview: true, busy: false, pause: true, names: false},
            {tag: "running", way: "running", preview: false, busy: false, pause: false, names: true}
        ];
    }

    // Which parts of the placeholder show, by the call's state and the side the tile shows.
    function test_stickerPlaceholder(data) {
        const call = reach(data.way);
        const sticker = createTemporaryObject(stickerComponent, testCase, {"call": call, "previewEnabled": data.preview,
                                                                            "displayAll": !data.preview && !!call});
        verify(sticker);
        compare(sticker.callState, call ? call.core.state : ParlovoxEnums.CallState.Idle, "the call's state, idle for none");
        compare(visibleChild(sticker, "busyColumn"), data.busy);
        compare(visibleChild(sticker, "pauseColumn"), data.pause);
        compare(visibleChild(sticker, "nameColumn"), data.names);
        compare(visibleChild(sticker, "noCameraLayout"), true, "no video without a video stream");
        compare(sticker.cameraActive, false);
        compare(visibleChild(sticker, "muteIcon"), false);
    }

    // The name label and the badge: remote name on a remote tile; a badge side of a sixteenth of the width, at most 20.
    function test_stickerLabelAndBadge() {
        const call = runningCall(ParlovoxEnums.MediaEncryption.None);
        const sticker = createTemporaryObject(stickerComponent, testCase, {"call": call, "width": 160});
        // The other phone is bob, without a display name.
        compare(findChild(sticker, "nameLabel").text, "bob");
        sticker.mutedStatus = true;
        verify(visibleChild(sticker, "muteIcon"));
        compare(findChild(sticker, "muteIcon").side, Math.min(10, Utils.getSizeWithScreenRatio(20)));
    }

    // A remote tile shows the video only while the remote side sends; ending the call takes the video item away.
    function test_stickerVideoFollowsTheCall() {
        const call = ringingCall(ParlovoxEnums.MediaEncryption.None, true);
        const sticker = createTemporaryObject(stickerComponent, testCase, {"call": call});
        verify(!sticker.videoEnabled);
        verify(callPeer.answer(true));
        tryVerify(() => sticker.videoEnabled, callTimeout, "the phone's video arrives");
        verify(sticker.cameraActive);
        call.core.lTerminate();
        tryVerify(() => call.core.state === ParlovoxEnums.CallState.End
                  || call.core.state === ParlovoxEnums.CallState.Released, callTimeout);
        verify(!sticker.cameraActive);
    }

    function test_encryptionPanel_data() {
        return [
            {tag: "none", encryption: ParlovoxEnums.MediaEncryption.None, name: "None", conference: false, zrtp: false, button: false},
            {tag: "srtp", encryption: ParlovoxEnums.MediaEncryption.Srtp, name: "SRTP", conference: false, zrtp: false, button: false},
            {tag: "dtls", encryption: ParlovoxEnums.MediaEncryption.Dtls, name: "DTLS", conference: false, zrtp: false, button: false},
            {tag: "zrtp two parties", encryption: ParlovoxEnums.MediaEncryption.Zrtp, name: "ZRTP", conference: false, zrtp: true, button: true},
            {tag: "zrtp conference", encryption: ParlovoxEnums.MediaEncryption.Zrtp, name: "ZRTP", conference: true, zrtp: true, button: false}
        ];
    }

    // What the panel tells of the encryption, and whether it offers the code check.
    function test_encryptionPanel(data) {
        let call = null;
        if (data.conference) {
            call = callPeer.startConference(data.encryption, "zrtp");
            verify(call, "the conference server takes the call");
            tryCompare(call.core, "isConference", true, callTimeout);
        } else {
            call = runningCall(data.encryption);
        }
        tryCompare(call.core, "encryption", data.encryption, callTimeout);
        const panel = createTemporaryObject(encryptionComponent, testCase, {"call": call});
        compare(findChild(panel, "encryptionLine").text, "Media encryption : " + data.name);
        compare(visibleChild(panel, "zrtpBlock"), data.zrtp);
        compare(visibleChild(panel, "validationButton"), data.button);
        if (data.button) {
            const requested = createTemporaryObject(signalSpyComponent, testCase, {"target": panel,
                                                                                   "signalName": "encryptionValidationRequested"});
            mouseClick(findChild(panel, "validationButton"));
            compare(requested.count, 1);
        }
    }
}
