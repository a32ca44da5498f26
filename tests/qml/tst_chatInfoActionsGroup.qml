import QtQuick
import QtQuick.Layouts
import QtTest
import Parlovox

// The conversation action group: a heading over a card of entries, each with its own icon, colour, arrow, visibility
// and action; separators by position only; a hovered label one unit larger.
TestCase {
    id: testCase

    name: "ChatInfoActionsGroup"
    width: 500
    height: 600
    visible: true
    when: windowShown

    property var clicked: []

    function named(item, name, found) {
        if (item.objectName === name && item.visible)
            found.push(item);
        const kids = item.children;
        for (let i = 0; i < kids.length; ++i)
            named(kids[i], name, found);
        return found;
    }

    function entry(text, shown, arrow, color) {
        return {
            "icon": AppIcons.photo,
            "visible": shown,
            "text": text,
            "color": color || DefaultStyle.main2_600,
            "showRightArrow": arrow,
            "action": function () {
                testCase.clicked = testCase.clicked.concat([text]);
            }
        };
    }

    Component {
        id: groupComponent

        ChatInfoActionsGroup {
            width: 400
        }
    }

    function init() {
        clicked = [];
    }

    function test_emptyEntriesShowTheHeadingOnly() {
        const group = createTemporaryObject(groupComponent, testCase, {"title": "Other actions", "entries": []});
        waitForRendering(group);
        compare(named(group, "actionsGroupTitle", [])[0].text, "Other actions");
        compare(named(group, "actionEntryRow", []).length, 0);
        compare(named(group, "actionEntrySeparator", []).length, 0);
        compare(named(group, "actionsGroupCard", [])[0].height, 0);
    }

    function test_separatorsFollowThePositionOnly_data() {
        return [{"tag": "all shown", "shown": [true, true, true], "rows": 3, "separators": 2},
                {"tag": "first two hidden", "shown": [false, false, true], "rows": 1, "separators": 2},
                {"tag": "last hidden", "shown": [true, true, false], "rows": 2, "separators": 2}];
    }

    function test_separatorsFollowThePositionOnly(data) {
        const group = createTemporaryObject(groupComponent, testCase, {
                                                "entries": [entry("a", data.shown[0], false), entry("b", data.shown[1], false), entry("c", data.shown[2], false)]
                                            });
        waitForRendering(group);
        compare(named(group, "actionEntryRow", []).length, data.rows);
        compare(named(group, "actionEntrySeparator", []).length, data.separators);
        // A hidden row takes no height: the card holds the shown rows and the separators.
        const card = named(group, "actionsGroupCard", [])[0];
        const separator = named(group, "actionEntrySeparator", [])[0];
        compare(card.height, data.rows * Utils.getSizeWithScreenRatio(56) + data.separators * separator.height);
    }

    function test_arrowAndColourAreTheEntrys() {
        const group = createTemporaryObject(groupComponent, testCase, {
                                                "entries": [entry("plain", true, false), entry("danger", true, true, DefaultStyle.danger_500_main)]
                                            });
        waitForRendering(group);
        const arrows = named(group, "actionEntryArrow", []);
        compare(arrows.length, 1);
        verify(Qt.colorEqual(arrows[0].colorizationColor, DefaultStyle.danger_500_main));
        const labels = named(group, "actionEntryLabel", []);
        verify(Qt.colorEqual(labels[1].color, DefaultStyle.danger_500_main));
        // Without an arrow the label runs up to the right margin.
        verify(labels[0].width > labels[1].width);
    }

    function test_hoverEnlargesOnlyThatLabel() {
        const group = createTemporaryObject(groupComponent, testCase, {"entries": [entry("one", true, false), entry("two", true, false)]});
        waitForRendering(group);
        const labels = named(group, "actionEntryLabel", []);
        const rows = named(group, "actionEntryRow", []);
        compare(labels[0].font.pixelSize, Typography.p1.pixelSize);
        mouseMove(rows[0], rows[0].width / 2, rows[0].height / 2);
        tryCompare(labels[0].font, "pixelSize", Typography.p1b.pixelSize);
        compare(labels[0].font.weight, Typography.p1b.weight);
        compare(labels[1].font.pixelSize, Typography.p1.pixelSize);
        mouseMove(testCase, testCase.width - 1, testCase.height - 1);
        tryCompare(labels[0].font, "pixelSize", Typography.p1.pixelSize);
    }

    function test_aClickRunsThatEntrysActionOnly() {
        const group = createTemporaryObject(groupComponent, testCase, {"entries": [entry("first", true, true), entry("second", true, false)]});
        waitForRendering(group);
        const rows = named(group, "actionEntryRow", []);
        mouseClick(rows[1]);
        compare(clicked, ["second"]);
        mouseClick(rows[0]);
        compare(clicked, ["second", "first"]);
    }
}
