import QtQuick
import QtTest
import Parlovox

// The call's display elements on their own: the video tile's placeholder rules and the encryption panel, each
// against a call handle whose state the test sets. The statistics cards show a real call's figures in the calls
// window's suite.
TestCase {
    id: testCase

    name: "CallDisplays"
    width: 900
    height: 800
    visible: true
    when: windowShown

    // Stands in for a call handle: the core's values the components read, set by each case.
    Component {
        id: callComponent

        QtObject {
            property QtObject core: QtObject {
                property int state: ParlovoxEnums.CallState.StreamsRunning
                property var conference: null
                property bool isConference: false
                property string remoteName: "Bob Peer"
                property string remoteAddress: "sip:bob@example.org"
                property string localAddress: "sip:alice@example.org"
                property bool cameraEnabled: false
                property bool remoteVideoEnabled: false
                property bool localVideoEnabled: false
                property bool microphoneMuted: false
                property bool isMismatch: false
                property int encryption: ParlovoxEnums.MediaEncryption.None
                property string encryptionString: "None"
                property var zrtpStats: ({"cipherAlgo": "AES-256", "keyAgreementAlgo": "X25519", "hashAlgo": "SHA-256",
                                          "authenticationAlgo": "HS80", "sasAlgo": "Base32"})
            }
        }
    }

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

    function visibleChild(parent, name) {
        const found = findChild(parent, name);
        verify(found, name);
        return found.visible;
    }

    function test_stickerPlaceholder_data() {
        return [
            {tag: "nothing set", state: -1, preview: false, busy: false, pause: false, names: false},
            {tag: "outgoing ringing", state: ParlovoxEnums.CallState.OutgoingRinging, preview: false, busy: true, pause: false, names: true},
            {tag: "idle reads as no state", state: ParlovoxEnums.CallState.Idle, preview: false, busy: false, pause: false, names: true},
            {tag: "paused by remote, remote tile", state: ParlovoxEnums.CallState.PausedByRemote, preview: false, busy: false, pause: true, names: false},
            {tag: "paused by remote, preview tile", state: ParlovoxEnums.CallState.PausedByRemote, preview: true, busy: false, pause: false, names: false},
            {tag: "paused locally, preview tile", state: ParlovoxEnums.CallState.Paused, preview: true, busy: false, pause: true, names: false},
            {tag: "running", state: ParlovoxEnums.CallState.StreamsRunning, preview: false, busy: false, pause: false, names: true}
        ];
    }

    // Which parts of the placeholder show, by the call's state and the side the tile shows.
    function test_stickerPlaceholder(data) {
        let call = null;
        if (data.state >= 0) {
            call = createTemporaryObject(callComponent, testCase);
            call.core.state = data.state;
        }
        const sticker = createTemporaryObject(stickerComponent, testCase, {"call": call, "previewEnabled": data.preview,
                                                                            "displayAll": !data.preview && !!call});
        verify(sticker);
        compare(visibleChild(sticker, "busyColumn"), data.busy);
        compare(visibleChild(sticker, "pauseColumn"), data.pause);
        compare(visibleChild(sticker, "nameColumn"), data.names);
        compare(visibleChild(sticker, "noCameraLayout"), true, "no video without a video stream");
        compare(sticker.cameraActive, false);
        compare(visibleChild(sticker, "muteIcon"), false);
    }

    // The name label and the badge: remote name on a remote tile; a badge side of a sixteenth of the width, at most 20.
    function test_stickerLabelAndBadge() {
        const call = createTemporaryObject(callComponent, testCase);
        const sticker = createTemporaryObject(stickerComponent, testCase, {"call": call, "width": 160});
        compare(findChild(sticker, "nameLabel").text, "Bob Peer");
        sticker.mutedStatus = true;
        verify(visibleChild(sticker, "muteIcon"));
        compare(findChild(sticker, "muteIcon").side, Math.min(10, Utils.getSizeWithScreenRatio(20)));
    }

    // A remote tile shows the video only while the remote side sends; ending the call takes the video item away.
    function test_stickerVideoFollowsTheCall() {
        const call = createTemporaryObject(callComponent, testCase);
        const sticker = createTemporaryObject(stickerComponent, testCase, {"call": call});
        verify(!sticker.videoEnabled);
        call.core.remoteVideoEnabled = true;
        verify(sticker.videoEnabled);
        verify(sticker.cameraActive);
        call.core.state = ParlovoxEnums.CallState.End;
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
        const call = createTemporaryObject(callComponent, testCase);
        call.core.encryption = data.encryption;
        call.core.encryptionString = data.name;
        call.core.isConference = data.conference;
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

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}
