import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import QtTest
import Parlovox

// The popup button: where its panel goes, the keyboard walk over the panel's entries, its names, and presses.
TestCase {
    id: testCase

    name: "PopupButton"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component {
        id: buttonComponent

        PopupButton {
            id: button

            property alias entries: column

            width: 30
            height: 30
            popup.padding: 10
            popUpTitle: "Menu"
            popup.contentItem: ColumnLayout {
                id: column

                Button {
                    objectName: "first"
                    text: "First"
                }
                Rectangle {
                    objectName: "separator"
                    implicitHeight: 1
                    implicitWidth: 40
                }
                Button {
                    objectName: "hidden"
                    text: "Hidden"
                    visible: false
                }
                Button {
                    objectName: "third"
                    text: "Third"
                }
                Button {
                    objectName: "last"
                    text: "Last"
                }
            }
        }
    }

    Component {
        id: sizedPanelButton

        PopupButton {
            width: 30
            height: 30
            popup.padding: 10
            popup.contentItem: Item {}
        }
    }

    // Panel width x height (padding 10, so the margin is 10), button at (bx, by) in the 600 x 400 window.
    function test_placement_data() {
        return [{
                "tag": "room under the button",
                "bx": 100, "by": 50, "pw": 100, "ph": 100, "popupY": undefined,
                "x": 0, "y": 30
            }, {
                "tag": "near the bottom: lifted, then right of the button",
                "bx": 100, "by": 330, "pw": 100, "ph": 100,  "popupY": undefined,
                "x": 30, "y": 400 - 330 - 110
            }, {
                "tag": "near the bottom and the right edge: left of the button",
                "bx": 560, "by": 330, "pw": 100, "ph": 100, "popupY": undefined,
                "x": -110, "y": 400 - 330 - 110
            }, {
                "tag": "near the right edge: pulled left, reaching the edge sends it left of the button",
                "bx": 540, "by": 50, "pw": 100, "ph": 100, "popupY": undefined,
                "x": -110, "y": 30
            }, {
                "tag": "taller than the window: its top at the window's top",
                "bx": 100, "by": 200, "pw": 100, "ph": 500, "popupY": undefined,
                "x": 30, "y": -200
            }, {
                "tag": "negative popupY: above the button, its margin meeting the button's rows",
                "bx": 100, "by": 300, "pw": 100, "ph": 100, "popupY": -100,
                "x": 30, "y": -100
            }, {
                "tag": "negative popupY without room above: kept under the window's top",
                "bx": 100, "by": 40, "pw": 100, "ph": 100, "popupY": -100,
                "x": 30, "y": -40
            }];
    }

    function test_placement(data) {
        const button = createTemporaryObject(sizedPanelButton, testCase, {
            "x": data.bx,
            "y": data.by
        });
        if (data.popupY !== undefined)
            button.popupY = data.popupY;
        button.popup.width = data.pw;
        button.popup.height = data.ph;
        button.open();
        tryCompare(button.popup, "x", data.x);
        tryCompare(button.popup, "y", data.y);
        // A page's own x is overridden by the next placement.
        button.close();
        button.popup.x = 7;
        button.open();
        tryCompare(button.popup, "x", data.x);
    }

    function test_walk_data() {
        return [{
                "tag": "forward from the button: first shown entry",
                "forward": true, "from": -1, "expected": "first"
            }, {
                "tag": "forward over a separator and a hidden entry",
                "forward": true, "from": 0, "expected": "third"
            }, {
                "tag": "forward from the last entry wraps to the first",
                "forward": true, "from": 4, "expected": "first"
            }, {
                "tag": "backward from the button: last entry",
                "forward": false, "from": 0, "expected": "last"
            }, {
                "tag": "backward over a hidden entry and a separator",
                "forward": false, "from": 3, "expected": "first"
            }];
    }

    function test_walk(data) {
        const button = createTemporaryObject(buttonComponent, testCase, {"x": 100, "y": 50});
        compare(button.getNextItem(-1), null, "nothing is walked while the panel is closed");
        compare(button.getPreviousItem(0), null);
        button.open();
        tryCompare(button.popup, "opened", true);
        const found = data.forward ? button.getNextItem(data.from) : button.getPreviousItem(data.from);
        verify(found);
        compare(found.objectName, data.expected);
    }

    function test_walkWithEveryEntryHiddenGivesNull() {
        const button = createTemporaryObject(buttonComponent, testCase, {"x": 100, "y": 50});
        button.open();
        tryCompare(button.popup, "opened", true);
        for (let i = 0; i < button.entries.children.length; ++i)
            if (button.entries.children[i].activeFocusOnTab)
                button.entries.children[i].visible = false;
        compare(button.getNextItem(-1), null);
        compare(button.getPreviousItem(0), null);
    }

    function test_aFocusScopeIsWalkedThroughItsFirstChild() {
        const button = createTemporaryObject(sizedPanelButton, testCase, {"x": 100, "y": 50});
        const scope = Qt.createQmlObject('import QtQuick; import QtQuick.Layouts; import Parlovox; FocusScope { activeFocusOnTab: true; ColumnLayout { Button { objectName: "inside"; text: "In" } } }', testCase);
        button.popup.contentItem = scope;
        button.open();
        tryCompare(button.popup, "opened", true);
        compare(button.getNextItem(-1).objectName, "inside");
        compare(button.getPreviousItem(0).objectName, "inside");
    }

    // A panel whose entries a loader makes when it first opens: the loaded scope is walked as the panel itself.
    function test_aLoadedFocusScopeIsWalkedThroughItsFirstChild() {
        const button = createTemporaryObject(sizedPanelButton, testCase, {"x": 100, "y": 50});
        const loader = Qt.createQmlObject('import QtQuick; import QtQuick.Layouts; import Parlovox; Loader { sourceComponent: Component { FocusScope { implicitWidth: entries.implicitWidth; implicitHeight: entries.implicitHeight; ColumnLayout { id: entries; anchors.fill: parent; Button { objectName: "inside"; text: "In" } Button { objectName: "next"; text: "Next" } } } } }', testCase);
        button.popup.contentItem = loader;
        button.open();
        tryCompare(button.popup, "opened", true);
        compare(button.getNextItem(-1).objectName, "inside");
        compare(button.getNextItem(0).objectName, "next");
        compare(button.getPreviousItem(0).objectName, "next");
    }

    function test_keys_data() {
        return [{
                "tag": "Down", "key": Qt.Key_Down, "expected": "first"
            }, {
                "tag": "Tab", "key": Qt.Key_Tab, "expected": "first"
            }, {
                "tag": "Up", "key": Qt.Key_Up, "expected": "last"
            }];
    }

    function test_keys(data) {
        const button = createTemporaryObject(buttonComponent, testCase, {"x": 100, "y": 50});
        button.forceActiveFocus();
        keyClick(Qt.Key_Space);
        tryCompare(button.popup, "opened", true);
        keyClick(data.key);
        const focused = testCase.Window.window.activeFocusItem;
        compare(focused.objectName, data.expected);
        // An entry reached by the keys shows its keyboard-focus border.
        verify(focused.keyboardFocus);
    }

    function test_closingKeysGiveFocusBack_data() {
        return [{"tag": "Escape", "key": Qt.Key_Escape}, {"tag": "Left", "key": Qt.Key_Left}, {"tag": "Space", "key": Qt.Key_Space}];
    }

    function test_closingKeysGiveFocusBack(data) {
        const button = createTemporaryObject(buttonComponent, testCase, {"x": 100, "y": 50});
        const pressed = createTemporaryObject(spyComponent, testCase, {"target": button, "signalName": "pressed"});
        button.forceActiveFocus();
        keyClick(Qt.Key_Space);
        tryCompare(button.popup, "opened", true);
        keyClick(data.key);
        tryCompare(button.popup, "visible", false);
        verify(button.activeFocus);
        compare(pressed.count, 0, "the keyboard never presses the button");
    }

    function test_tabWithNothingToReachFollowsTheFocusChain() {
        const button = createTemporaryObject(sizedPanelButton, testCase, {"x": 100, "y": 50});
        const after = createTemporaryObject(buttonComponentAfter, testCase, {"x": 300, "y": 50});
        button.forceActiveFocus();
        keyClick(Qt.Key_Space);
        tryCompare(button.popup, "opened", true);
        keyClick(Qt.Key_Tab);
        verify(after.activeFocus);
    }

    Component {
        id: buttonComponentAfter

        Button {
            text: "after"
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function test_accessibleNameFollowsThePanel_data() {
        return [{
                "tag": "titled", "title": "Menu", "closed": "Open Menu popup", "open": "Close Menu popup"
            }, {
                "tag": "no title: two blanks where it would stand", "title": "", "closed": "Open  popup", "open": "Close  popup"
            }];
    }

    function test_accessibleNameFollowsThePanel(data) {
        const button = createTemporaryObject(buttonComponent, testCase, {"x": 100, "y": 50, "popUpTitle": data.title});
        compare(button.Accessible.name, data.closed);
        button.open();
        tryCompare(button.popup, "opened", true);
        compare(button.Accessible.name, data.open);
        button.close();
        tryCompare(button, "checked", false);
        compare(button.Accessible.name, data.closed);
    }

    function test_pressOnTheOpenButtonClosesItForGood() {
        const button = createTemporaryObject(buttonComponent, testCase, {"x": 100, "y": 50});
        mouseClick(button);
        tryCompare(button.popup, "opened", true);
        verify(button.checked);
        mouseClick(button);
        tryCompare(button.popup, "visible", false);
        verify(!button.popup.visible, "the release must not open it again");
        // A press elsewhere closes it too.
        mouseClick(button);
        tryCompare(button.popup, "opened", true);
        mouseClick(testCase, 500, 350);
        tryCompare(button.popup, "visible", false);
    }
}
