import QtQuick
import QtQuick.Controls.Basic as Control
import QtTest
import Parlovox

// The popup card, the toast, the loading popup and the dial-pad popup.
TestCase {
    id: testCase

    name: "Popups"
    width: 1000
    height: 800
    visible: true
    when: windowShown

    Component {
        id: cardComponent

        Popup {
            x: 100
            y: 100
            width: 200
            height: 100
        }
    }

    Component {
        id: toastComponent

        InformationPopup {
            y: 300
        }
    }

    Component {
        id: loadingComponent

        LoadingPopup {}
    }

    Component {
        id: padPopupComponent

        NumericPadPopup {
            x: 100
            y: 100
            width: 500
            height: 420
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, {
            "target": target,
            "signalName": signalName
        });
    }

    function cleanup() {
        verify(callPeer.endCalls(), "every call of the case ended");
    }

    function autoClose(toast) {
        for (let i = 0; i < toast.contentData.length; ++i)
            if (toast.contentData[i].objectName === "autoClosePopup")
                return toast.contentData[i];
        fail("no auto-close timer");
    }

    function openPopup(component, properties) {
        const popup = createTemporaryObject(component, testCase, properties || {});
        verify(popup);
        popup.open();
        tryCompare(popup, "opened", true);
        return popup;
    }

    function test_cardStripAndHover() {
        const card = openPopup(cardComponent, {
            "underlineColor": "red"
        });
        const strip = findChild(card.background, "underline");
        compare(strip.height - card.height, Utils.getSizeWithScreenRatio(2));
        verify(strip.height - card.height >= 1);
        compare(findChild(card.background, "card").radius, Utils.getSizeWithScreenRatio(16));
        verify(!card.keyboardFocus);
        mouseMove(testCase, 150, 150);
        tryCompare(card, "hovered", true);
        mouseMove(testCase, 600, 600);
        tryCompare(card, "hovered", false);
        // The toolkit's default close policy: a press outside closes it.
        mouseClick(testCase, 600, 600);
        tryCompare(card, "visible", false);
    }

    // The card's shadow exists while the card shows: a closed panel keeps no effect and no textures.
    function test_theShadowIsMadeWhileTheCardShows() {
        const card = createTemporaryObject(cardComponent, testCase);
        const shadow = findChild(card.background, "shadow");
        compare(shadow.item, null, "no shadow while closed");
        card.open();
        tryCompare(card, "opened", true);
        verify(shadow.item, "a shadow while open");
        compare(shadow.item.source, findChild(card.background, "card"));
        compare(shadow.opacity, 0.1);
        compare(shadow.width, card.width);
        card.close();
        tryCompare(card, "visible", false);
        tryCompare(shadow, "item", null);
    }

    function test_toastLook_data() {
        return [{
                "tag": "success by default",
                "properties": {},
                "colour": DefaultStyle.success_500_main
            }, {
                "tag": "failure",
                "properties": {
                    "isSuccess": false
                },
                "colour": DefaultStyle.danger_500_main
            }];
    }

    function test_toastLook(data) {
        const toast = openPopup(toastComponent, Object.assign({
                "title": "Saved",
                "description": "Done"
            }, data.properties));
        verify(Qt.colorEqual(toast.underlineColor, data.colour));
        verify(Qt.colorEqual(findChild(toast.contentItem, "title").color, data.colour));
        verify(Qt.colorEqual(findChild(toast.contentItem, "smiley").colorizationColor, data.colour));
        compare(toast.radius, 0);
        compare(toast.contentItem.Accessible.name, "Saved, Done");
        compare(toast.x + toast.width, testCase.width - Utils.getSizeWithScreenRatio(20), "inside the right margin");
    }

    function test_toastClosesItselfAndReportsItsCurrentIndex() {
        const toast = createTemporaryObject(toastComponent, testCase, {
            "index": 3
        });
        const closed = spy(toast, "closePopup");
        // Away from where the toast appears: a pointer resting there would hold it.
        mouseMove(testCase, 5, 5);
        const started = Date.now();
        toast.open();
        toast.index = 1;
        keyClick(Qt.Key_Escape);
        mouseClick(testCase, 5, 5);
        verify(toast.opened, "neither Escape nor a press outside closes it");
        tryCompare(closed, "count", 1, 7000);
        verify(Date.now() - started >= 4900);
        compare(closed.signalArguments[0][0], 1);
    }

    function test_hoverHoldsTheToastAndLeavingGivesAFullCount() {
        const toast = openPopup(toastComponent, {
            "title": "Hover"
        });
        const close = findChild(toast.contentItem, "closeButton");
        verify(!close.visible, "the close button waits for the pointer");
        mouseMove(toast.contentItem, 5, 5);
        tryCompare(toast, "hovered", true);
        verify(close.visible);
        verify(!autoClose(toast).running, "it stays while the pointer rests on it");
        const left = Date.now();
        mouseMove(testCase, 5, 5);
        tryCompare(toast, "visible", false, 7000);
        verify(Date.now() - left >= 4900, "a full count from the moment the pointer left");
    }

    function test_toastCloseButton() {
        const toast = openPopup(toastComponent, {
            "title": "Close me"
        });
        const close = findChild(toast.contentItem, "closeButton");
        mouseMove(close);
        tryCompare(close, "visible", true);
        mouseClick(close);
        tryCompare(toast, "visible", false);
    }

    function test_loadingPopup_data() {
        return [{
                "tag": "text alone",
                "cancel": false,
                "withCallback": false
            }, {
                "tag": "cancel with callback",
                "cancel": true,
                "withCallback": true
            }, {
                "tag": "cancel without callback",
                "cancel": true,
                "withCallback": false
            }];
    }

    function test_loadingPopup(data) {
        let calls = 0;
        const popup = openPopup(loadingComponent, {
            "text": "Please wait",
            "cancelButtonVisible": data.cancel
        });
        if (data.withCallback)
            popup.callback = () => ++calls;
        const cancel = findChild(popup.contentItem, "cancelButton");
        compare(cancel.visible, data.cancel);
        compare(findChild(popup.contentItem, "contentText").text, "Please wait");
        keyClick(Qt.Key_Escape);
        mouseClick(testCase, 3, 3);
        verify(popup.opened, "only the program or Cancel closes it");
        if (data.cancel) {
            mouseClick(cancel);
            tryCompare(popup, "visible", false);
            compare(calls, data.withCallback ? 1 : 0);
        } else {
            popup.close();
            tryCompare(popup, "visible", false);
            compare(calls, 0, "closing from the program never calls back");
        }
    }

    function test_loadingPopupWidensForALongMessage() {
        const popup = openPopup(loadingComponent, {
            "text": "Short"
        });
        const narrow = popup.width;
        popup.text = "A much longer message that keeps to one single line of text";
        tryVerify(() => popup.width > narrow);
        compare(findChild(popup.contentItem, "contentText").lineCount, 1);
    }

    function test_padPopupTakesTheKeyboardAndEscapeCloses() {
        const popup = openPopup(padPopupComponent);
        const pad = findChild(popup.contentItem, "numPad") || popup.contentItem;
        tryVerify(() => pad.activeFocus);
        mouseClick(testCase, 900, 750);
        verify(popup.opened, "a press outside leaves it open");
        pad.forceActiveFocus();
        keyClick(Qt.Key_Escape);
        tryCompare(popup, "visible", false);
    }

    function test_padPopupLook_data() {
        return [{
                "tag": "defaults",
                "properties": {},
                "close": true,
                "square": true
            }, {
                "tag": "no close button, rounded",
                "properties": {
                    "closeButtonVisible": false,
                    "roundedBottom": true
                },
                "close": false,
                "square": false
            }];
    }

    function test_padPopupLook(data) {
        const popup = openPopup(padPopupComponent, data.properties);
        compare(findChild(popup.background, "closeButton").visible, data.close);
        compare(findChild(popup.background, "squareBottom").visible, data.square);
        compare(findChild(popup.background, "numPadBackground").radius, Utils.getSizeWithScreenRatio(20));
        if (data.close) {
            mouseClick(findChild(popup.background, "closeButton"));
            tryCompare(popup, "visible", false);
        }
    }

    function test_forwardedKeys_data() {
        return [{
                "tag": "keypad 5",
                "key": Qt.Key_5,
                "pressed": "5",
                "accepted": true
            }, {
                "tag": "a letter",
                "key": Qt.Key_A,
                "accepted": false
            }];
    }

    // A search field that has the focus pushes its key events into the open pad, which sends the digits of a running
    // call to the other phone.
    function test_forwardedKeys(data) {
        const call = callPeer.ringPhone(ParlovoxEnums.MediaEncryption.None, false);
        verify(call, "the other phone rings");
        verify(callPeer.answer(false));
        tryCompare(call.core, "state", ParlovoxEnums.CallState.StreamsRunning, 20000);
        // The program's calls window came up with the call: the keys are typed into this window.
        testCase.Window.window.requestActivate();
        tryVerify(() => testCase.Window.active, 5000, "the test's window has the keyboard again");
        const popup = openPopup(padPopupComponent, {
            "currentCall": call
        });
        const presses = spy(popup, "buttonPressed");
        const field = createTemporaryQmlObject("import QtQuick; TextInput { property bool lastAccepted: false; property var target; width: 50; height: 20; Keys.onPressed: event => { event.accepted = false; target.keyPadKeyPressed(event); lastAccepted = event.accepted; } }", testCase);
        field.target = popup;
        field.forceActiveFocus();
        keyClick(data.key, Qt.KeypadModifier);
        compare(field.lastAccepted, data.accepted);
        compare(presses.count, data.pressed ? 1 : 0);
        if (data.pressed)
            compare(presses.signalArguments[0][0], data.pressed);
        // The keys reach the phone in order: a key clicked after it shows whether the first one was sent.
        mouseClick(findChild(popup.contentItem, "numPadKey1"));
        const heard = (data.pressed || "") + "1";
        tryVerify(() => callPeer.keysHeard() === heard, 20000, "the phone hears " + heard);
    }
}
