import QtQuick
import QtTest
import Parlovox

// The combo box over its three kinds of model, by mouse and keyboard, and the calendar combo box.
TestCase {
    id: testCase

    name: "ComboBox"
    width: 500
    height: 600
    visible: true
    when: windowShown

    Component {
        id: comboComponent

        ComboBox {
            x: 20
            y: 20
            width: 240
            height: 40
        }
    }

    Component {
        id: calendarComboComponent

        CalendarComboBox {
            x: 20
            y: 20
            width: 200
            height: 40
        }
    }

    function create(component, properties) {
        const item = createTemporaryObject(component, testCase, properties || {});
        verify(item !== null);
        return item;
    }

    function shownText(box) {
        return findChild(box, "selectedItemText").text;
    }

    function shownIcon(box) {
        return findChild(box, "selectedItemImg").imageSource.toString();
    }

    function cleanup() {
        mouseMove(testCase, testCase.width - 1, testCase.height - 1);
    }

    function test_modelKinds_data() {
        return [{
                "tag": "strings",
                "model": ["One", "Two", "Three"],
                "textRole": "",
                "flagRole": "",
                "index": 1,
                "text": "Two",
                "icon": "",
                "flag": ""
            }, {
                "tag": "objects with text and img",
                "model": [{
                        "text": "Udp",
                        "img": AppIcons.phone
                    }, {
                        "text": "Tcp"
                    }],
                "textRole": "",
                "flagRole": "",
                "index": 0,
                "text": "Udp",
                "icon": AppIcons.phone,
                "flag": ""
            }, {
                "tag": "object without img",
                "model": [{
                        "text": "Udp",
                        "img": AppIcons.phone
                    }, {
                        "text": "Tcp"
                    }],
                "textRole": "",
                "flagRole": "",
                "index": 1,
                "text": "Tcp",
                "icon": "",
                "flag": ""
            }, {
                "tag": "textRole naming a missing member",
                "model": [{
                        "text": "Udp"
                    }],
                "textRole": "label",
                "flagRole": "",
                "index": 0,
                "text": "",
                "icon": "",
                "flag": ""
            }, {
                "tag": "list model of the program",
                "model": testListModel,
                "textRole": "",
                "flagRole": "flag",
                "index": 2,
                "text": "Gamma",
                "icon": "",
                "flag": "C"
            }];
    }

    function test_modelKinds(data) {
        const box = create(comboComponent, {
                "model": data.model,
                "textRole": data.textRole,
                "flagRole": data.flagRole
            });
        box.currentIndex = data.index;
        compare(shownText(box), data.text);
        compare(shownIcon(box), data.icon);
        compare(findChild(box, "selectedItemFlag").text, data.flag);
        if (data.icon)
            verify(Qt.colorEqual(findChild(box, "selectedItemImg").colorizationColor, box.textColor));
    }

    function test_valueRoleGivesTheValue() {
        const box = create(comboComponent, {
                "model": [{
                        "text": "UDP",
                        "value": 0
                    }, {
                        "text": "TLS",
                        "value": 2
                    }],
                "textRole": "text",
                "valueRole": "value"
            });
        box.currentIndex = 1;
        compare(shownText(box), "TLS");
        compare(box.currentValue, 2);
    }

    function test_noEntryKeepsWhatIsShown() {
        const box = create(comboComponent, {
                "model": ["One", "Two"],
                "currentIndex": -1
            });
        compare(shownText(box), "");
        box.currentIndex = 0;
        compare(shownText(box), "One");
        box.currentIndex = -1;
        compare(shownText(box), "One");
    }

    function test_constantImage() {
        const box = create(comboComponent, {
                "model": [{
                        "text": "A",
                        "img": AppIcons.phone
                    }],
                "constantImageSource": AppIcons.globe
            });
        box.currentIndex = 0;
        compare(shownIcon(box), AppIcons.globe);
    }

    function test_rowsExistOnlyWhileOpen() {
        const box = create(comboComponent, {
                "model": ["One", "Two", "Three"]
            });
        compare(box.listView.count, 0);
        mouseClick(box);
        tryCompare(box.popup, "opened", true);
        compare(box.listView.count, 3);
        compare(box.popup.y, box.height - 1);
        compare(box.popup.width, box.width);
        tryCompare(box.indicator, "rotation", 180);
        mouseClick(box);
        tryCompare(box.popup, "visible", false);
        compare(box.listView.count, 0);
    }

    function test_mouseChoosesARow_data() {
        return [{
                "tag": "strings",
                "model": ["One", "Two", "Three"],
                "row": 2,
                "text": "Three"
            }, {
                "tag": "objects",
                "model": [{
                        "text": "A"
                    }, {
                        "text": "B"
                    }],
                "row": 1,
                "text": "B"
            }, {
                "tag": "list model",
                "model": testListModel,
                "row": 1,
                "text": "Beta"
            }];
    }

    function test_mouseChoosesARow(data) {
        const box = create(comboComponent, {
                "model": data.model
            });
        mouseClick(box);
        tryCompare(box.popup, "opened", true);
        const list = box.listView;
        tryVerify(() => list.itemAtIndex(data.row) !== null);
        const row = list.itemAtIndex(data.row);
        compare(row.Accessible.name, data.text);
        mouseClick(row);
        tryCompare(box.popup, "visible", false);
        compare(box.currentIndex, data.row);
        compare(shownText(box), data.text);
    }

    function test_keyboard() {
        const box = create(comboComponent, {
                "model": ["One", "Two", "Three"]
            });
        // The list's highlight comes from a component the script engine made: a collection keeps it.
        gc();
        box.forceActiveFocus(Qt.TabFocusReason);
        verify(box.keyboardFocus);
        const background = findChild(box, "buttonBackground");
        compare(background.border.width, Utils.getSizeWithScreenRatio(3));
        verify(Qt.colorEqual(background.border.color, DefaultStyle.main2_900));
        keyClick(Qt.Key_Space);
        tryCompare(box.popup, "opened", true);
        verify(box.listView.activeFocus);
        compare(box.listView.currentIndex, 0);
        keyClick(Qt.Key_Up);
        compare(box.listView.currentIndex, 0, "no wrap-around at the first row");
        keyClick(Qt.Key_Down);
        verify(box.listView.highlightItem, "the row under the keyboard is marked");
        tryCompare(box.listView.highlightItem, "y", box.listView.currentItem.y);
        keyClick(Qt.Key_Return);
        tryCompare(box.popup, "visible", false);
        compare(box.currentIndex, 1);
        compare(shownText(box), "Two");
        box.forceActiveFocus(Qt.TabFocusReason);
        keyClick(Qt.Key_Enter);
        tryCompare(box.popup, "opened", true);
        compare(box.listView.currentIndex, 1, "the list opens on the highlighted row");
        keyClick(Qt.Key_Down);
        keyClick(Qt.Key_Escape);
        tryCompare(box.popup, "visible", false);
        compare(box.currentIndex, 1, "Escape changes nothing");
    }

    function test_borderByFocusKind() {
        const box = create(comboComponent, {
                "model": ["One"]
            });
        const background = findChild(box, "buttonBackground");
        verify(Qt.colorEqual(background.border.color, DefaultStyle.grey_200));
        box.forceActiveFocus(Qt.MouseFocusReason);
        verify(!box.keyboardFocus);
        verify(Qt.colorEqual(background.border.color, DefaultStyle.main1_500_main));
        compare(background.border.width, Utils.getSizeWithScreenRatio(1));
        verify(findChild(box, "shadow").visible);
    }

    function test_disabledLook() {
        const box = create(comboComponent, {
                "model": ["One"],
                "enabled": false
            });
        const background = findChild(box, "buttonBackground");
        verify(Qt.colorEqual(background.color, DefaultStyle.grey_200));
        verify(Qt.colorEqual(background.border.color, DefaultStyle.grey_400));
        verify(Qt.colorEqual(findChild(box, "selectedItemText").color, DefaultStyle.grey_400));
        verify(Qt.colorEqual(findChild(box, "indicator").colorizationColor, DefaultStyle.main2_600));
    }

    function test_longListIsCutAtTheWindow() {
        const entries = [];
        for (let i = 0; i < 40; ++i)
            entries.push("Entry " + i);
        const box = create(comboComponent, {
                "model": entries,
                "currentIndex": 30
            });
        mouseClick(box);
        tryCompare(box.popup, "opened", true);
        compare(box.popup.height, box.Window.window.height);
        verify(box.listView.contentHeight > box.popup.height);
    }

    function test_calendarStartsEmpty() {
        const box = create(calendarComboComponent);
        compare(box.selectedDate, undefined);
        compare(box.contentText.text, "");
        mouseClick(box);
        tryCompare(box.popup, "opened", true);
        mouseClick(box);
        tryCompare(box.popup, "visible", false);
        compare(box.selectedDate, undefined);
    }

    // The day cell of today in the calendar's current page.
    function todayCell(item) {
        if (item.objectName === "focusDay" && Utils.equalDate(item.model.date, new Date()))
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = todayCell(item.children[i]);
            if (found)
                return found;
        }
        return null;
    }

    function test_calendarChoosingTodayCloses() {
        const box = create(calendarComboComponent);
        mouseClick(box);
        tryCompare(box.popup, "opened", true);
        tryVerify(() => box.calendar.activeFocus);
        compare(box.popup.y, box.height);
        compare(box.popup.width, Utils.getSizeWithScreenRatio(321));
        compare(box.popup.height, Utils.getSizeWithScreenRatio(270));
        tryCompare(findChild(box.popup.background, "calendarBackground").border, "width", 1);
        const today = new Date();
        let day = null;
        tryVerify(() => (day = todayCell(box.calendar)) !== null);
        // The month grid places its days at its next polish.
        waitForItemPolished(day.parent);
        mouseClick(day);
        tryCompare(box.popup, "visible", false);
        verify(Utils.equalDate(box.selectedDate, today), "chose " + box.selectedDate + " for " + today);
        compare(box.contentText.text, qsTranslate("Utils", "today"));
    }

    function test_calendarKeepsOpenOnEscapeAndClosesOnWrittenDate() {
        const box = create(calendarComboComponent);
        mouseClick(box);
        tryCompare(box.popup, "opened", true);
        keyClick(Qt.Key_Escape);
        wait(0);
        verify(box.popup.opened, "Escape leaves the calendar open");
        const tomorrow = new Date();
        tomorrow.setDate(tomorrow.getDate() + 1);
        box.calendar.selectedDate = tomorrow;
        tryCompare(box.popup, "visible", false);
        compare(box.contentText.text, tomorrow.toLocaleDateString(Qt.locale(), "ddd d, MMMM"));
    }
}
