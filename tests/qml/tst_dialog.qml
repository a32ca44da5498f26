import QtQuick
import QtQuick.Controls.Basic as Control
import QtTest
import Parlovox

// The modal dialog: its title-dependent look, the table of its two default buttons, focus, keys and the user's own
// buttons.
TestCase {
    id: testCase

    name: "Dialog"
    width: 900
    height: 700
    visible: true
    when: windowShown

    Component {
        id: dialogComponent

        Dialog {}
    }

    Component {
        id: ownButtonDialog

        Dialog {
            buttons: MediumButton {
                objectName: "ownButton"
                visible: false
                text: "Own"
            }
        }
    }

    Component {
        id: emptyButtonsDialog

        Dialog {
            buttons: []
        }
    }

    Component {
        id: spyComponent

        SignalSpy {}
    }

    function open(component, properties) {
        const dialog = createTemporaryObject(component || dialogComponent, testCase, properties || {});
        verify(dialog);
        dialog.open();
        tryCompare(dialog, "opened", true);
        waitForRendering(dialog.contentItem);
        return dialog;
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, {
            "target": target,
            "signalName": signalName
        });
    }

    function part(dialog, name) {
        const found = findChild(dialog.contentItem, name);
        verify(found, name);
        return found;
    }

    function test_titleShapesTheCard_data() {
        return [{
                "tag": "nothing but buttons",
                "title": "",
                "text": "",
                "details": "",
                "padding": 10,
                "vertical": 10,
                "radius": 16,
                "spacing": 10,
                "align": Qt.AlignHCenter
            }, {
                "tag": "title, text and details",
                "title": "Delete the history",
                "text": "All calls go.",
                "details": "For ever.",
                "padding": 33,
                "vertical": 37,
                "radius": 0,
                "spacing": 20,
                "align": Qt.AlignRight
            }, {
                "tag": "title alone",
                "title": "Close",
                "text": "",
                "details": "",
                "padding": 33,
                "vertical": 37,
                "radius": 0,
                "spacing": 20,
                "align": Qt.AlignRight
            }];
    }

    function test_titleShapesTheCard(data) {
        const dialog = open(dialogComponent, {
            "title": data.title,
            "text": data.text,
            "details": data.details,
            "width": 637
        });
        compare(dialog.leftPadding, Utils.getSizeWithScreenRatio(data.padding));
        compare(dialog.rightPadding, Utils.getSizeWithScreenRatio(data.padding));
        compare(dialog.topPadding, Utils.getSizeWithScreenRatio(data.vertical));
        compare(dialog.bottomPadding, Utils.getSizeWithScreenRatio(data.vertical));
        compare(dialog.radius, Utils.getSizeWithScreenRatio(data.radius));
        compare(part(dialog, "titleText").visible, data.title !== "");
        compare(part(dialog, "separator").visible, data.title !== "");
        compare(part(dialog, "defaultText").visible, data.text !== "");
        compare(part(dialog, "detailsText").visible, data.details !== "");
        const message = part(dialog, "defaultText");
        compare(message.horizontalAlignment, data.title !== "" ? Text.AlignLeft : Text.AlignHCenter);
        compare(part(dialog, "detailsText").horizontalAlignment, Text.AlignHCenter);
        const row = part(dialog, "buttonsLayout");
        compare(row.spacing, Utils.getSizeWithScreenRatio(data.spacing));
        const column = row.parent;
        waitForRendering(dialog.contentItem);
        if (data.align === Qt.AlignRight)
            fuzzyCompare(row.x + row.width, column.width, 1);
        else
            fuzzyCompare(row.x, (column.width - row.width) / 2, 1);
        verify(part(dialog, "firstButton").visible);
        verify(part(dialog, "secondButton").visible);
    }

    function test_acceptSwitches_data() {
        return [{
                "tag": "defaults",
                "first": true,
                "second": false,
                "texts": ["Confirm", "Cancel"],
                "mainIsFirst": true,
                "signals": ["accepted", "rejected"]
            }, {
                "tag": "second accepts",
                "first": false,
                "second": true,
                "texts": ["Cancel", "Confirm"],
                "mainIsFirst": false,
                "signals": ["rejected", "accepted"]
            }, {
                "tag": "both accept",
                "first": true,
                "second": true,
                "texts": ["Confirm", "Confirm"],
                "mainIsFirst": true,
                "signals": ["accepted", "accepted"]
            }, {
                "tag": "none accepts",
                "first": false,
                "second": false,
                "texts": ["Cancel", "Cancel"],
                "mainIsFirst": false,
                "signals": ["rejected", "rejected"]
            }];
    }

    function test_acceptSwitches(data) {
        for (let index = 0; index < 2; ++index) {
            const dialog = open(dialogComponent, {
                "firstButtonAccept": data.first,
                "secondButtonAccept": data.second
            });
            const buttons = [part(dialog, "firstButton"), part(dialog, "secondButton")];
            compare(buttons[0].text, data.texts[0]);
            compare(buttons[1].text, data.texts[1]);
            verify(buttons[0].style === (data.mainIsFirst ? ButtonStyle.main : ButtonStyle.secondary));
            verify(buttons[1].style === (data.mainIsFirst ? ButtonStyle.secondary : ButtonStyle.main));
            const accepted = spy(dialog, "accepted");
            const rejected = spy(dialog, "rejected");
            // The answer arrives while the dialog is still open.
            let openWhenAnswered = false;
            dialog[data.signals[index]].connect(() => openWhenAnswered = dialog.opened);
            mouseClick(buttons[index]);
            compare(accepted.count, data.signals[index] === "accepted" ? 1 : 0);
            compare(rejected.count, data.signals[index] === "rejected" ? 1 : 0);
            verify(openWhenAnswered);
            tryCompare(dialog, "visible", false);
        }
    }

    function test_focusLandsOnTheButtonThatRequestsIt_data() {
        return [{
                "tag": "defaults: cancel, second",
                "first": true,
                "second": false,
                "focused": "secondButton",
                "text": "Cancel"
            }, {
                "tag": "second accepts: cancel, first",
                "first": false,
                "second": true,
                "focused": "firstButton",
                "text": "Cancel"
            }];
    }

    function test_focusLandsOnTheButtonThatRequestsIt(data) {
        const dialog = open(dialogComponent, {
            "firstButtonAccept": data.first,
            "secondButtonAccept": data.second
        });
        const focused = part(dialog, data.focused);
        tryVerify(() => focused.activeFocus);
        compare(focused.text, data.text);
        const other = part(dialog, data.focused === "firstButton" ? "secondButton" : "firstButton");
        keyClick(Qt.Key_Right);
        verify(other.activeFocus);
        keyClick(Qt.Key_Right);
        verify(focused.activeFocus);
        keyClick(Qt.Key_Left);
        verify(other.activeFocus);
    }

    function test_escapeClosesWithoutAnswerAndOutsideDoesNothing() {
        const dialog = open(dialogComponent, {
            "text": "Really?"
        });
        const accepted = spy(dialog, "accepted");
        const rejected = spy(dialog, "rejected");
        mouseClick(testCase, 5, 5);
        verify(dialog.opened, "a press outside the card leaves it open");
        tryVerify(() => part(dialog, "secondButton").activeFocus);
        keyClick(Qt.Key_Escape);
        tryCompare(dialog, "visible", false);
        compare(accepted.count, 0);
        compare(rejected.count, 0);
    }

    function test_ownButtonsHideTheDefaultPair() {
        const dialog = open(ownButtonDialog);
        verify(!part(dialog, "firstButton").visible, "hidden even though the own button is hidden itself");
        verify(!part(dialog, "secondButton").visible);
        compare(dialog.buttons.length, 3);
        const empty = open(emptyButtonsDialog);
        compare(empty.buttons.length, 0, "an empty list takes the default pair out of the row");
    }
}
