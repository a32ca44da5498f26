import QtQuick
import QtQuick.Controls.Basic as Control

// One month of the calendar: the days of the grid, with what they show of the calendar. The days come from their
// own file: the month grid of Qt 6.4 sets up each day's context, which a component bound to the calendar's file
// refuses.
Control.MonthGrid {
    id: grid

    property var selectedDate
    // The month and year of the calendar's current page, in which a day is drawn darker.
    property int shownMonth
    property int shownYear

    signal previousPageRequested
    signal nextPageRequested

    // Owned by the grid: the list keeps no hold on its component, which the script engine would collect.
    delegate: Qt.createComponent("CalendarDay.qml", Component.PreferSynchronous, grid)
}
