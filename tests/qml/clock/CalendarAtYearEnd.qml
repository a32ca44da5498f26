import QtQuick
import QtTest
import Parlovox

// The calendar on 31 December 2026 at 10:00, fourteen hours ahead of UTC (the clock and zone the test runs with):
// the grid of December starts on Monday 30 November and ends on Sunday 10 January 2027.
TestCase {
    id: testCase

    name: "CalendarAtYearEnd"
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

    function create() {
        const item = createTemporaryObject(calendarComponent, testCase);
        verify(item);
        return item;
    }

    function cellsOf(item, found) {
        if (item.objectName === "focusDay")
            found.push(item);
        for (let i = 0; i < item.children.length; ++i)
            cellsOf(item.children[i], found);
        return found;
    }

    // The 42 cells of the current page, in grid order.
    function cells(calendar) {
        let found = [];
        tryVerify(() => calendar.currentItem && (found = cellsOf(calendar.currentItem, [])).length === 42, 5000);
        waitForItemPolished(found[0].parent);
        found.sort((a, b) => a.model.index - b.model.index);
        return found;
    }

    function dayText(cell) {
        return Qt.formatDate(cell.model.date, "yyyy-MM-dd");
    }

    function test_theClockIsFixed() {
        compare(Qt.formatDateTime(new Date(), "yyyy-MM-dd hh"), "2026-12-31 10");
    }

    function test_pagesRunFiveYears() {
        const calendar = create();
        compare(calendar.count, 61);
        compare(calendar.currentMonth, 12);
        compare(calendar.currentYear, 2026);
        // From the middle of the month, so that no time zone moves the title into a neighbouring month.
        compare(findChild(calendar.currentItem, "monthTitle").text.toLowerCase(), "december 2026");
        calendar.currentIndex = 60;
        compare(calendar.currentMonth, 12);
        compare(calendar.currentYear, 2031);
        calendar.nextPage();
        compare(calendar.currentIndex, 60);
        calendar.currentIndex = 0;
        calendar.previousPage();
        compare(calendar.currentIndex, 0);
    }

    function test_gridAndPicks_data() {
        return [{
                "tag": "30 November, before today",
                "cell": 0,
                "date": "2026-11-30",
                "taken": false
            }, {
                "tag": "30 December, yesterday",
                "cell": 30,
                "date": "2026-12-30",
                "taken": false
            }, {
                "tag": "31 December, today",
                "cell": 31,
                "date": "2026-12-31",
                "taken": true
            }, {
                "tag": "1 January, next month in the grid",
                "cell": 32,
                "date": "2027-01-01",
                "taken": true
            }, {
                "tag": "10 January, last cell",
                "cell": 41,
                "date": "2027-01-10",
                "taken": true
            }];
    }

    function test_gridAndPicks(data) {
        const calendar = create();
        const cell = cells(calendar)[data.cell];
        compare(dayText(cell), data.date);
        mouseClick(cell);
        compare(calendar.selectedDate !== undefined, data.taken);
        if (data.taken)
            compare(Qt.formatDate(calendar.selectedDate, "yyyy-MM-dd"), data.date);
        compare(calendar.currentIndex, 0, "the page does not turn");
    }

    function test_todayHasTheFocusAndItsColour() {
        const calendar = create();
        const today = cells(calendar)[31];
        verify(today.focus);
        verify(Qt.colorEqual(findChild(today, "dayNumber").color, DefaultStyle.main1_500_main));
        verify(Qt.colorEqual(findChild(cells(calendar)[32], "dayNumber").color, DefaultStyle.main2_400), "January is not this page's month");
    }

    function test_leftAndRight() {
        const calendar = create();
        let grid = cells(calendar);
        grid[31].forceActiveFocus();
        keyClick(Qt.Key_Right);
        verify(grid[32].activeFocus, "into the next month's days of the grid");
        grid[31].forceActiveFocus();
        keyClick(Qt.Key_Left);
        verify(grid[30].activeFocus, "from today to yesterday");
        keyClick(Qt.Key_Left);
        verify(grid[30].activeFocus, "not further into the past");
        grid[41].forceActiveFocus();
        keyClick(Qt.Key_Right);
        compare(calendar.currentIndex, 1);
        compare(calendar.currentYear, 2027);
        compare(calendar.currentMonth, 1);
        grid = cells(calendar);
        // January 2027 starts on a Friday: its grid starts on Monday 28 December.
        compare(dayText(grid[0]), "2026-12-28");
        grid[0].forceActiveFocus();
        keyClick(Qt.Key_Left);
        compare(calendar.currentIndex, 0, "Left on the first cell turns back whatever its date");
    }
}
