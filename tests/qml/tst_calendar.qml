import QtQuick
import QtTest
import Parlovox

// The month calendar and the half-hour time picker, against the clock of the machine: every date is taken
// relative to today.
TestCase {
    id: testCase

    name: "Calendar"
    width: 600
    height: 500
    visible: true
    when: windowShown

    Component {
        id: calendarComponent

        Calendar {
            x: 10
            y: 10
            width: 320
            height: 280
        }
    }

    Component {
        id: timeComponent

        TimeComboBox {
            x: 10
            y: 10
            width: 120
            height: 40
        }
    }

    function create(component, properties) {
        const item = createTemporaryObject(component, testCase, properties || {});
        verify(item);
        return item;
    }

    function dayOffset(days) {
        const date = new Date();
        date.setHours(12, 0, 0, 0);
        date.setDate(date.getDate() + days);
        return date;
    }

    function cellsOf(item, found) {
        if (item.objectName === "focusDay")
            found.push(item);
        for (let i = 0; i < item.children.length; ++i)
            cellsOf(item.children[i], found);
        return found;
    }

    // The day cell of the current page for this date (a neighbouring month's day shown there included).
    function cell(calendar, date) {
        let cells = [];
        tryVerify(() => calendar.currentItem && (cells = cellsOf(calendar.currentItem, [])).length === 42, 5000);
        waitForItemPolished(cells[0].parent);
        for (const day of cells)
            if (Utils.equalDate(day.model.date, date))
                return day;
        return null;
    }

    function test_pagesAndTheirEnds() {
        const calendar = create(calendarComponent);
        // The days come from a component the script engine made: a collection keeps it.
        gc();
        const today = new Date();
        compare(calendar.count, 61);
        compare(calendar.currentMonth, today.getMonth() + 1);
        compare(calendar.currentYear, today.getFullYear());
        calendar.previousPage();
        compare(calendar.currentIndex, 0);
        calendar.currentIndex = 60;
        calendar.nextPage();
        compare(calendar.currentIndex, 60);
        compare(calendar.currentYear, today.getFullYear() + 5);
        compare(calendar.currentMonth, today.getMonth() + 1);
    }

    function test_picking_data() {
        return [{
                "tag": "yesterday",
                "days": -1,
                "taken": false
            }, {
                "tag": "today",
                "days": 0,
                "taken": true
            }, {
                "tag": "tomorrow",
                "days": 1,
                "taken": true
            }];
    }

    function test_picking(data) {
        const calendar = create(calendarComponent);
        const date = dayOffset(data.days);
        const day = cell(calendar, date);
        if (!day)
            skip("the month grid of this month does not show that day");
        mouseClick(day);
        compare(!!calendar.selectedDate && Utils.equalDate(calendar.selectedDate, date), data.taken);
        calendar.selectedDate = undefined;
        day.forceActiveFocus();
        keyClick(Qt.Key_Return);
        compare(!!calendar.selectedDate && Utils.equalDate(calendar.selectedDate, date), data.taken);
    }

    function test_nextMonthDaysInTheGridArePickable() {
        const calendar = create(calendarComponent);
        const cells = cellsOf(calendar.currentItem, []);
        const last = cell(calendar, cells[41].model.date);
        verify(last.model.month !== calendar.currentMonth - 1, "the grid ends in the next month");
        mouseClick(last);
        verify(Utils.equalDate(calendar.selectedDate, last.model.date));
        compare(calendar.currentIndex, 0, "the page does not turn");
        verify(Qt.colorEqual(findChild(last, "dayNumber").color, DefaultStyle.grey_0), String(findChild(last, "dayNumber").color));
    }

    function test_selectedDateWithATimeMarksItsDay() {
        const calendar = create(calendarComponent);
        const meeting = dayOffset(-2);
        meeting.setHours(14, 30);
        calendar.selectedDate = meeting;
        const day = cell(calendar, meeting);
        if (!day)
            skip("the month grid of this month does not show that day");
        verify(day.isSelectedDay, "a past date set by the user is marked");
        verify(Qt.colorEqual(findChild(day, "dayCircle").color, DefaultStyle.main1_500_main), String(findChild(day, "dayCircle").color));
    }

    function test_rightAndLeftCrossMonthBoundaries() {
        const calendar = create(calendarComponent);
        const cells = cellsOf(calendar.currentItem, []);
        cell(calendar, cells[41].model.date).forceActiveFocus();
        keyClick(Qt.Key_Right);
        compare(calendar.currentIndex, 1);
        const nextCells = cellsOf(calendar.currentItem, []);
        cell(calendar, nextCells[0].model.date).forceActiveFocus();
        keyClick(Qt.Key_Left);
        compare(calendar.currentIndex, 0);
        // From today, Left walks to yesterday, and from a past day it goes nowhere.
        const today = cell(calendar, dayOffset(0));
        if (today.model.index === 0)
            skip("today is the first cell of its grid");
        today.forceActiveFocus();
        keyClick(Qt.Key_Left);
        const yesterday = cell(calendar, dayOffset(-1));
        verify(yesterday.activeFocus);
        keyClick(Qt.Key_Left);
        if (yesterday.model.index > 0)
            verify(yesterday.activeFocus, "no walking into the past");
    }

    function test_timeListSteps_data() {
        return [{
                "tag": "no bound",
                "min": undefined,
                "first": "00:00",
                "shown": 48
            }, {
                "tag": "after 10:00",
                "min": [10, 0],
                "first": "10:30",
                "shown": 27
            }, {
                "tag": "after 23:45",
                "min": [23, 45],
                "first": "",
                "shown": 0
            }];
    }

    function test_timeListSteps(data) {
        const box = create(timeComponent, {
            "selectedDateTime": dayOffset(1)
        });
        if (data.min)
            box.minTime = new Date(2030, 0, 1, data.min[0], data.min[1]);
        box.popup.open();
        tryCompare(box.popup, "opened", true);
        let shown = [];
        for (let index = 0; index < 48; ++index) {
            const entry = box.listView.itemAtIndex(index) || findChild(box.listView, "timeEntry" + index);
            if (entry && entry.visible)
                shown.push(entry.text);
        }
        compare(shown.length, data.shown);
        compare(box.popup.height, Math.min(Utils.getSizeWithScreenRatio(204), data.shown * Utils.getSizeWithScreenRatio(25)));
        compare(shown.length > 0 ? shown[0] : "", data.first);
        if (data.shown === 48)
            compare(shown[47], "23:30");
    }

    function test_typedTime_data() {
        return [{
                "tag": "08:15",
                "keys": "0815",
                "time": "08:15"
            }, {
                "tag": "9 and 3",
                "keys": "9>3",
                "time": "09:03"
            }, {
                "tag": "hour too large",
                "keys": "2510",
                "time": "00:00"
            }, {
                "tag": "minute too large",
                "keys": "1170",
                "time": "00:00"
            }];
    }

    function test_typedTime(data) {
        const start = dayOffset(3);
        start.setHours(12, 0);
        const box = create(timeComponent, {
            "selectedDateTime": start
        });
        box.contentText.forceActiveFocus();
        box.contentText.selectAll();
        keyClick(Qt.Key_Delete);
        box.contentText.cursorPosition = 0;
        for (const character of data.keys) {
            if (character === ">")
                keyClick(Qt.Key_Right);
            else
                keyClick(character);
        }
        keyClick(Qt.Key_Return);
        compare(box.selectedTimeString, data.time);
        verify(Utils.equalDate(box.selectedDateTime, start), "the date is kept");
    }

    function test_clampedToTheBounds() {
        const start = dayOffset(3);
        start.setHours(12, 0);
        const minimum = dayOffset(5);
        minimum.setHours(9, 0);
        const box = create(timeComponent, {
            "selectedDateTime": start,
            "minTime": minimum
        });
        box.selectedDateTime = new Date(start.getFullYear(), start.getMonth(), start.getDate(), 8, 15);
        compare(box.selectedTimeString, "09:00");
        verify(Utils.equalDate(box.selectedDateTime, minimum), "the bound's date comes with it");
        box.minTime = undefined;
        const maximum = dayOffset(3);
        maximum.setHours(20, 0);
        box.maxTime = maximum;
        box.selectedDateTime = new Date(start.getFullYear(), start.getMonth(), start.getDate(), 22, 30);
        compare(box.selectedTimeString, "20:00");
    }

    function test_pickLaterThanTheLatestTime() {
        const start = dayOffset(3);
        start.setHours(12, 0);
        const maximum = dayOffset(3);
        maximum.setHours(20, 0);
        const box = create(timeComponent, {
            "selectedDateTime": start,
            "maxTime": maximum
        });
        box.popup.open();
        tryCompare(box.popup, "opened", true);
        box.listView.positionViewAtIndex(45, ListView.Center);
        const entry = box.listView.itemAtIndex(45);
        verify(entry.visible, "the latest time hides no entry");
        mouseClick(entry);
        compare(box.selectedTimeString, "20:00");
        tryCompare(box.popup, "visible", false);
    }
}
