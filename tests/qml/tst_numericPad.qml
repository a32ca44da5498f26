import QtQuick
import QtTest
import Parlovox

// The dial pad's keys, keyboard and navigation, and the search bar that publishes its text and drives a pad.
TestCase {
    id: testCase

    name: "NumericPad"
    width: 700
    height: 600
    visible: true
    when: windowShown

    Component {
        id: padComponent

        NumericPad {
            x: 10
            y: 10
        }
    }

    Component {
        id: padPopupComponent

        NumericPadPopup {
            x: 10
            y: 80
        }
    }

    Component {
        id: searchComponent

        SearchBar {
            x: 10
            y: 10
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function create(component, properties) {
        const item = createTemporaryObject(component, testCase, properties || {});
        verify(item);
        return item;
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, {
            "target": target,
            "signalName": signalName
        });
    }

    function key(pad, name) {
        const found = findChild(pad, name);
        verify(found, name);
        return found;
    }

    // What a call does with the keys is the integration suite's, over a real call.
    function test_longPressOnZeroGivesPlus() {
        const pad = create(padComponent);
        const presses = spy(pad, "buttonPressed");
        const zero = key(pad, "numPadKey0");
        mousePress(zero);
        tryCompare(presses, "count", 1, 3000);
        mouseRelease(zero);
        compare(presses.count, 1, "no 0 follows a held 0");
        compare(presses.signalArguments[0][0], "+");
        const star = key(pad, "numPadKey*");
        mousePress(star);
        wait(Qt.styleHints.mousePressAndHoldInterval + 200);
        mouseRelease(star);
        compare(presses.count, 1, "holding * emits nothing");
    }

    function test_keyboard_data() {
        return [{
                "tag": "keypad 0",
                "key": Qt.Key_0,
                "modifiers": Qt.KeypadModifier,
                "pressed": "0",
                "accepted": true
            }, {
                "tag": "keypad 7",
                "key": Qt.Key_7,
                "modifiers": Qt.KeypadModifier,
                "pressed": "7",
                "accepted": true
            }, {
                "tag": "keypad star",
                "key": Qt.Key_Asterisk,
                "modifiers": Qt.KeypadModifier,
                "pressed": "*",
                "accepted": true
            }, {
                "tag": "keypad plus",
                "key": Qt.Key_Plus,
                "modifiers": Qt.KeypadModifier,
                "pressed": "+",
                "accepted": true
            }, {
                "tag": "keypad minus",
                "key": Qt.Key_Minus,
                "modifiers": Qt.KeypadModifier,
                "accepted": false
            }, {
                "tag": "main row 4",
                "key": Qt.Key_4,
                "modifiers": Qt.NoModifier,
                "accepted": false
            }, {
                "tag": "return",
                "key": Qt.Key_Return,
                "modifiers": Qt.NoModifier,
                "launch": true,
                "accepted": true
            }, {
                "tag": "keypad enter",
                "key": Qt.Key_Enter,
                "modifiers": Qt.KeypadModifier,
                "launch": true,
                "accepted": true
            }, {
                "tag": "backspace with shift",
                "key": Qt.Key_Backspace,
                "modifiers": Qt.ShiftModifier,
                "wipe": true,
                "accepted": true
            }];
    }

    function test_keyboard(data) {
        const holder = createTemporaryQmlObject("import QtQuick; FocusScope { width: 600; height: 500; property int unaccepted: 0; Keys.onPressed: event => { if (event.key !== Qt.Key_Shift) ++unaccepted } }", testCase);
        const pad = create(padComponent, {
            "lastRowVisible": false
        });
        pad.parent = holder;
        const presses = spy(pad, "buttonPressed");
        const launches = spy(pad, "launchCall");
        const wipes = spy(pad, "wipe");
        pad.forceActiveFocus();
        keyClick(data.key, data.modifiers);
        compare(presses.count, data.pressed ? 1 : 0);
        if (data.pressed)
            compare(presses.signalArguments[0][0], data.pressed);
        compare(launches.count, data.launch ? 1 : 0);
        compare(wipes.count, data.wipe ? 1 : 0);
        compare(holder.unaccepted, data.accepted ? 0 : 1);
    }

    function test_keypadShadowsLastUntilTheBurstEnds() {
        const pad = create(padComponent);
        pad.forceActiveFocus();
        keyClick(Qt.Key_1, Qt.KeypadModifier);
        keyClick(Qt.Key_2, Qt.KeypadModifier);
        keyClick(Qt.Key_3, Qt.KeypadModifier);
        verify(key(pad, "numPadKey1").shadowEnabled);
        verify(key(pad, "numPadKey3").shadowEnabled);
        tryVerify(() => !key(pad, "numPadKey1").shadowEnabled, 1000);
        verify(!key(pad, "numPadKey3").shadowEnabled, "all shadows go at once");
    }

    function test_getButtonAt_data() {
        return [{
                "tag": "-1",
                "index": -1,
                "name": "eraseButton"
            }, {
                "tag": "12",
                "index": 12,
                "name": "launchCallButton"
            }, {
                "tag": "13",
                "index": 13,
                "name": "launchCallButton"
            }, {
                "tag": "15",
                "index": 15,
                "name": "numPadKey1"
            }, {
                "tag": "-16",
                "index": -16,
                "name": ""
            }];
    }

    function test_getButtonAt(data) {
        const pad = create(padComponent);
        const button = findChild(pad, "numPadGrid").getButtonAt(data.index);
        compare(button ? button.objectName : "", data.name);
    }

    function test_arrowNavigation_data() {
        return [{
                "tag": "right from 9",
                "from": "numPadKey9",
                "key": Qt.Key_Right,
                "to": "numPadKey*"
            }, {
                "tag": "right from #",
                "from": "numPadKey#",
                "key": Qt.Key_Right,
                "to": "launchCallButton"
            }, {
                "tag": "down from call",
                "from": "launchCallButton",
                "key": Qt.Key_Down,
                "to": "numPadKey2"
            }, {
                "tag": "left from 1",
                "from": "numPadKey1",
                "key": Qt.Key_Left,
                "to": "eraseButton"
            }];
    }

    function test_arrowNavigation(data) {
        const pad = create(padComponent);
        key(pad, data.from).forceActiveFocus();
        keyClick(data.key);
        verify(key(pad, data.to).activeFocus, data.to);
    }

    function test_lastRowHidden() {
        const pad = create(padComponent);
        const fullHeight = pad.height;
        pad.lastRowVisible = false;
        verify(!key(pad, "launchCallButton").visible);
        verify(!key(pad, "eraseButton").visible);
        waitForItemPolished(findChild(pad, "numPadGrid"));
        verify(pad.height < fullHeight);
    }

    function test_searchPublishesAfterItsDelay() {
        const bar = create(searchComponent);
        const field = findChild(bar, "searchField");
        field.forceActiveFocus();
        keyClick(Qt.Key_A);
        keyClick(Qt.Key_B);
        keyClick(Qt.Key_C);
        compare(bar.text, "");
        tryCompare(bar, "text", "abc", 1000);
        bar.delaySearch = false;
        keyClick(Qt.Key_D);
        compare(bar.text, "abcd");
        verify(findChild(bar, "clearTextButton").visible);
        bar.clearText();
        compare(bar.text, "");
        verify(!findChild(bar, "clearTextButton").visible);
    }

    function test_padKeysTypeIntoTheSearch() {
        const pad = create(padPopupComponent);
        const bar = create(searchComponent, {
            "numericPadPopup": pad,
            "delaySearch": false
        });
        const dialer = findChild(bar, "dialerButton");
        verify(dialer.visible);
        verify(!dialer.checked);
        const requests = spy(bar, "openNumericPadRequested");
        mouseClick(dialer);
        compare(requests.count, 1);
        verify(pad.visible);
        verify(dialer.checked);
        mouseClick(key(pad.contentItem, "numPadKey5"));
        mouseClick(key(pad.contentItem, "numPadKey#"));
        compare(bar.text, "5#");
        verify(!dialer.visible, "the dialer gives way to the clear button");
        mouseClick(key(pad.contentItem, "eraseButton"));
        compare(bar.text, "5");
        // Keys typed into the field go to the open pad; Return launches the call and goes no further.
        const launches = spy(pad, "launchCall");
        const field = findChild(bar, "searchField");
        field.forceActiveFocus();
        keyClick(Qt.Key_7, Qt.KeypadModifier);
        compare(bar.text, "57", "once, through the pad");
        keyClick(Qt.Key_8);
        compare(bar.text, "578");
        keyClick(Qt.Key_Return);
        compare(launches.count, 1);
        bar.handleNumericPadPopupButtonsPressed = false;
        mouseClick(key(pad.contentItem, "numPadKey1"));
        compare(bar.text, "578");
        bar.clearText();
        mouseClick(dialer);
        tryVerify(() => !pad.visible);
        compare(requests.count, 1, "closing emits nothing");
    }

    function test_searchBorders() {
        const neighbour = createTemporaryQmlObject("import QtQuick; Item { activeFocusOnTab: true; focus: true }", testCase);
        const bar = create(searchComponent);
        const background = bar.children[0];
        compare(background.border.color, "#00000000");
        neighbour.forceActiveFocus();
        keyClick(Qt.Key_Tab);
        verify(bar.hasActiveFocus);
        verify(Qt.colorEqual(background.border.color, DefaultStyle.main2_900), String(background.border.color));
        compare(background.border.width, Utils.getSizeWithScreenRatio(3));
        neighbour.forceActiveFocus();
        mouseClick(findChild(bar, "searchField"));
        verify(Qt.colorEqual(background.border.color, DefaultStyle.main2_500_main), String(background.border.color));
        compare(background.border.width, Utils.getSizeWithScreenRatio(1));
    }

    function test_searchWithoutMagnifierStartsNearTheEdge() {
        const bar = create(searchComponent, {
            "magnifierVisible": false
        });
        compare(findChild(bar, "searchField").x, Utils.getSizeWithScreenRatio(10));
        bar.enabled = false;
        bar.clearText();
        findChild(bar, "searchField").text = "x";
        verify(!findChild(bar, "clearTextButton").visible, "a disabled bar shows no clear button");
    }
}
