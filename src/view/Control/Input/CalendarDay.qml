import QtQuick
import UtilsCpp
import Parlovox

// A day of the calendar's month: picked with the mouse or Space, Enter and Return; Left and Right walk the days and
// turn the page at the grid's ends.
FocusScope {
    id: focusDay

    required property var model
    // The month grid lays its days out in its content item.
    readonly property CalendarMonthGrid grid: parent ? parent.parent as CalendarMonthGrid : null
    readonly property bool isSelectedDay: !!grid && !!grid.selectedDate && UtilsCpp.datesAreEqual(grid.selectedDate, model.date)
    readonly property bool isToday: UtilsCpp.isCurrentMonth(model.date) && UtilsCpp.isCurrentDay(model.date)

    objectName: "focusDay"
    activeFocusOnTab: true
    focus: !!grid && (grid.month === UtilsCpp.getCurrentDateTime().getMonth() && grid.year === UtilsCpp.getCurrentDateTime().getFullYear() ? isToday : model.index === 0)

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            focusDay.grid.clicked(focusDay.model.date);
            event.accepted = true;
        } else if (event.key === Qt.Key_Left) {
            const previous = nextItemInFocusChain(false);
            if (!previous || previous.objectName !== "focusDay")
                focusDay.grid.previousPageRequested();
            else if (UtilsCpp.daysOffset(UtilsCpp.getCurrentDateTime(), model.date) >= 0)
                previous.forceActiveFocus();
        } else if (event.key === Qt.Key_Right) {
            const next = nextItemInFocusChain();
            if (!next || next.objectName !== "focusDay")
                focusDay.grid.nextPageRequested();
            else
                next.forceActiveFocus();
        }
    }

    MouseArea {
        id: hoveringArea

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        hoverEnabled: true
        cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
        onPressed: mouse => {
            focusDay.forceActiveFocus();
            mouse.accepted = false;
        }
    }

    Rectangle {
        objectName: "dayCircle"
        anchors.centerIn: parent
        width: Utils.getSizeWithScreenRatio(30)
        height: Utils.getSizeWithScreenRatio(30)
        radius: Utils.getSizeWithScreenRatio(50)
        color: focusDay.isSelectedDay ? DefaultStyle.main1_500_main : "transparent"
        border.width: focusDay.activeFocus || hoveringArea.containsMouse ? 1 : 0
    }

    Text {
        objectName: "dayNumber"
        anchors.centerIn: parent
        text: UtilsCpp.toDateDayString(focusDay.model.date)
        font.pixelSize: Utils.getSizeWithScreenRatio(12)
        font.weight: Utils.getSizeWithScreenRatio(300)
        color: focusDay.isSelectedDay ? DefaultStyle.grey_0 : focusDay.isToday ? DefaultStyle.main1_500_main : focusDay.grid && UtilsCpp.dateisInMonth(focusDay.model.date, focusDay.grid.shownMonth, focusDay.grid.shownYear) ? DefaultStyle.main2_700 : DefaultStyle.main2_400
    }
}
