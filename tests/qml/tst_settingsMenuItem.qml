import QtQuick
import QtTest
import Parlovox

// One entry of a settings menu: the focus it is framed for, the keys that open it, and where its title sits.
TestCase {
    id: testCase

    name: "SettingsMenuItem"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: menuComponent

        Item {
            id: owner

            property int passedOn: 0
            property alias first: first
            property alias second: second

            width: 300
            height: 120
            Keys.onPressed: ++owner.passedOn

            Column {
                width: parent.width

                SettingsMenuItem {
                    id: first

                    width: parent.width
                    titleText: "Calls"
                }
                SettingsMenuItem {
                    id: second

                    width: parent.width
                    titleText: "Meetings"
                }
            }
        }
    }

    SignalSpy {
        id: selectedSpy

        signalName: "selected"
    }

    function cleanup() {
        DefaultStyle.dp = 1.0;
    }

    function frame(entry) {
        return findChild(entry, "background").border.width;
    }

    // The keys that open an entry still reach the list around it, as every other key does.
    function test_keysOpenTheEntryAndGoOn_data() {
        return [{"tag": "space", "key": Qt.Key_Space, "opened": 1}, {"tag": "return", "key": Qt.Key_Return, "opened": 1}, {"tag": "keypad enter", "key": Qt.Key_Enter, "opened": 1}, {"tag": "another key", "key": Qt.Key_A, "opened": 0}];
    }
    function test_keysOpenTheEntryAndGoOn(data) {
        const menu = createTemporaryObject(menuComponent, testCase);
        selectedSpy.target = menu.first;
        selectedSpy.clear();
        menu.first.forceActiveFocus();
        keyClick(data.key);
        compare(selectedSpy.count, data.opened);
        compare(menu.passedOn, 1);
    }

    // Focus from the keyboard, or given by the program as a list gives it to its current entry, is framed; focus
    // from a click is not, and a lost focus takes the frame away.
    function test_theFrameFollowsWhereTheFocusCameFrom() {
        const menu = createTemporaryObject(menuComponent, testCase);
        menu.first.forceActiveFocus();
        verify(menu.first.keyboardOtherFocus);
        compare(frame(menu.first), 3);
        keyClick(Qt.Key_Tab);
        tryVerify(() => menu.second.activeFocus);
        verify(menu.second.keyboardOtherFocus);
        verify(!menu.first.keyboardOtherFocus);
        compare(frame(menu.first), 0);
        menu.first.forceActiveFocus(Qt.MouseFocusReason);
        verify(!menu.first.keyboardOtherFocus);
        compare(frame(menu.first), 0);
    }

    // The title's side margins are the design's pixels, whatever the screen ratio.
    function test_titleMarginsAreUnscaled() {
        DefaultStyle.dp = 2.0;
        const menu = createTemporaryObject(menuComponent, testCase);
        const title = findChild(menu.first, "title");
        compare(title.anchors.leftMargin, 25);
        compare(title.anchors.rightMargin, 25);
    }
}
