import QtQuick
import QtQuick.Layouts
import QtTest
import Parlovox

// The contact page's frame: row and column arrangements around the switching width, and the presence note card.
TestCase {
    id: testCase

    name: "ContactLayout"
    width: 1200
    height: 900
    visible: true
    when: windowShown

    function child(item, name) {
        if (item.objectName === name)
            return item;
        const kids = item.children;
        for (let i = 0; i < kids.length; ++i) {
            const found = child(kids[i], name);
            if (found)
                return found;
        }
        return null;
    }

    Component {
        id: layoutComponent

        ContactLayout {
            height: 800
            secondLineContent: Rectangle {
                objectName: "secondLineItem"
                width: 120
                height: 40
            }
            content: Rectangle {
                objectName: "detailItem"
            }
        }
    }

    Component {
        id: friendComponent

        FriendGui {}
    }

    Component {
        id: noteComponent

        PresenceNoteLayout {
            width: 412
            height: 85
        }
    }

    function makeLayout(width, note) {
        const contact = note === undefined ? null : createTemporaryObject(friendComponent, testCase);
        if (contact)
            contact.core.presenceNote = note;
        const layout = createTemporaryObject(layoutComponent, testCase, {
                                                 "width": width,
                                                 "contact": contact
                                             });
        verify(layout);
        return layout;
    }

    function test_modeAtTheSwitchingWidth_data() {
        const threshold = Utils.getSizeWithScreenRatio(756);
        return [{"tag": "at the width", "width": threshold, "vertical": false, "columns": 3},
                {"tag": "one unit less", "width": threshold - 1, "vertical": true, "columns": 1}];
    }

    function test_modeAtTheSwitchingWidth(data) {
        const layout = makeLayout(data.width);
        compare(layout.useVerticalLayout, data.vertical);
        const grid = child(layout, "topGrid");
        tryCompare(grid, "columns", data.columns);
        compare(child(layout, "verticalLayoutSecondLine").visible, data.vertical);
        // Without a contact no note card shows in either place.
        compare(child(layout, "columnPresenceNote").visible, false);
        compare(child(layout, "rowPresenceNote").visible, false);
        const detail = child(layout, "detailLayout");
        compare(detail.Layout.topMargin, data.vertical ? 0 : Utils.getSizeWithScreenRatio(30));
        compare(child(layout, "detailItem").parent, detail);
    }

    // A resize across the width moves the second line, the note card and the button; the button sits beside the
    // banner in a row and under it in a column.
    function test_resizeAcrossTheWidthMovesTheParts() {
        const threshold = Utils.getSizeWithScreenRatio(756);
        const layout = makeLayout(threshold + 100, "Back at 3");
        const button = child(layout, "rightButton");
        const banner = child(layout, "banner");
        button.text = "Edit";
        tryVerify(() => button.y < banner.height && button.x > banner.x + banner.width / 2);
        verify(child(layout, "rowPresenceNote").visible);
        verify(!child(layout, "columnPresenceNote").visible);

        layout.width = threshold - 100;
        tryCompare(child(layout, "topGrid"), "columns", 1);
        tryVerify(() => button.y > banner.height);
        verify(child(layout, "columnPresenceNote").visible);
        verify(!child(layout, "rowPresenceNote").visible);
        verify(child(layout, "verticalLayoutSecondLine").visible);

        layout.width = threshold + 100;
        tryCompare(child(layout, "topGrid"), "columns", 3);
        tryVerify(() => button.y < banner.height);
        verify(!child(layout, "verticalLayoutSecondLine").visible);
    }

    function test_noteCardFollowsTheNote() {
        const layout = makeLayout(Utils.getSizeWithScreenRatio(1000), "");
        const card = child(layout, "rowPresenceNote");
        compare(card.visible, false);
        layout.contact.core.presenceNote = "In a meeting";
        tryCompare(card, "visible", true);
        compare(child(card, "presenceNoteText").text, "In a meeting");
    }

    function test_noteIsPlainText_data() {
        return [{"tag": "no contact", "note": undefined, "shown": ""},
                {"tag": "markup", "note": "<b>out</b> & <i>about</i>", "shown": "<b>out</b> & <i>about</i>"},
                {"tag": "long", "note": "word ".repeat(60), "shown": "word ".repeat(60)}];
    }

    function test_noteIsPlainText(data) {
        const card = createTemporaryObject(noteComponent, testCase);
        if (data.note !== undefined) {
            const contact = createTemporaryObject(friendComponent, testCase);
            contact.core.presenceNote = data.note;
            card.friendGui = contact;
        }
        compare(child(card, "presenceNoteTitle").text, "Custom message");
        const note = child(card, "presenceNoteText");
        compare(note.text, data.shown);
        compare(note.textFormat, Text.PlainText);
        // A long note wraps and is not cut: it may reach past the card.
        if (data.tag === "long")
            tryVerify(() => note.lineCount > 1 && !note.truncated, 1000, "lines " + note.lineCount + " width " + note.width + " truncated " + note.truncated);
    }
}
