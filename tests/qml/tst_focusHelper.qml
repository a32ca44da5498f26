import QtQuick
import QtQuick.Controls
import QtTest
import CustomControls 1.0

// Where an item's focus came from, as FocusHelper tells it.
TestCase {
    id: testCase

    name: "FocusHelper"
    width: 300
    height: 200
    visible: true
    when: windowShown

    Column {
        Button {
            id: first
            text: "first"
        }
        Button {
            id: second
            text: "second"
        }
        Item {
            id: sink
            width: 10
            height: 10
        }
    }

    QtObject {
        id: plain
        property bool keyboardFocus: FocusHelper.keyboardFocus
        property bool otherFocus: FocusHelper.otherFocus
    }

    SignalSpy {
        id: keyboardSpy
        target: second.FocusHelper
        signalName: "keyboardFocusChanged"
    }

    SignalSpy {
        id: otherSpy
        target: second.FocusHelper
        signalName: "otherFocusChanged"
    }

    // The window's own focus changes at the end would otherwise reach spies that are already torn down.
    function cleanupTestCase() {
        keyboardSpy.target = null;
        otherSpy.target = null;
    }

    function init() {
        sink.forceActiveFocus();
        keyboardSpy.clear();
        otherSpy.clear();
    }

    function test_focusReasons_data() {
        return [{
                "tag": "tab",
                "reason": Qt.TabFocusReason,
                "keyboard": true,
                "other": false
            }, {
                "tag": "back-tab",
                "reason": Qt.BacktabFocusReason,
                "keyboard": true,
                "other": false
            }, {
                "tag": "from code",
                "reason": Qt.OtherFocusReason,
                "keyboard": false,
                "other": true
            }, {
                "tag": "mouse",
                "reason": Qt.MouseFocusReason,
                "keyboard": false,
                "other": false
            }, {
                "tag": "window activation",
                "reason": Qt.ActiveWindowFocusReason,
                "keyboard": false,
                "other": false
            }, {
                "tag": "shortcut",
                "reason": Qt.ShortcutFocusReason,
                "keyboard": false,
                "other": false
            }];
    }

    function test_focusReasons(data) {
        second.forceActiveFocus(data.reason);
        verify(second.activeFocus);
        compare(second.FocusHelper.keyboardFocus, data.keyboard);
        compare(second.FocusHelper.otherFocus, data.other);
        compare(keyboardSpy.count, 1);
        compare(otherSpy.count, 1);
    }

    function test_tabAndBackTabGiveKeyboardFocus_data() {
        return [{
                "tag": "tab",
                "start": first,
                "modifiers": Qt.NoModifier
            }, {
                "tag": "shift+tab",
                "start": sink,
                "modifiers": Qt.ShiftModifier
            }];
    }

    function test_tabAndBackTabGiveKeyboardFocus(data) {
        sink.activeFocusOnTab = true;
        data.start.forceActiveFocus(Qt.MouseFocusReason);
        keyClick(Qt.Key_Tab, data.modifiers);
        verify(second.activeFocus);
        verify(second.FocusHelper.keyboardFocus);
        verify(!second.FocusHelper.otherFocus);
        sink.activeFocusOnTab = false;
    }

    function test_aClickAfterTabbingClearsKeyboardFocus() {
        first.forceActiveFocus(Qt.MouseFocusReason);
        keyClick(Qt.Key_Tab);
        verify(second.FocusHelper.keyboardFocus);
        mouseClick(first);
        verify(first.activeFocus);
        verify(!second.FocusHelper.keyboardFocus);
        mouseClick(second);
        verify(second.activeFocus);
        verify(!second.FocusHelper.keyboardFocus);
        verify(!second.FocusHelper.otherFocus);
    }

    function test_losingFocusClearsBothAndSignalsBoth() {
        second.forceActiveFocus();
        verify(second.FocusHelper.otherFocus);
        keyboardSpy.clear();
        otherSpy.clear();
        sink.forceActiveFocus();
        verify(!second.FocusHelper.keyboardFocus);
        verify(!second.FocusHelper.otherFocus);
        compare(keyboardSpy.count, 1);
        compare(otherSpy.count, 1);
    }

    function test_aNonVisualObjectNeverHasFocus() {
        keyClick(Qt.Key_Tab);
        second.forceActiveFocus();
        verify(!plain.keyboardFocus);
        verify(!plain.otherFocus);
    }
}
