pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import UtilsCpp 1.0
import ConstantsCpp 1.0
import Parlovox

// Months from the current one to the same month five years ahead, one a page; a day from today on can be picked
// with the mouse or the keyboard, and Left and Right walk the days across month boundaries.
ListView {
    id: mainItem

    property var selectedDate
    // The model's rows arrive after its range is set: read them again once they are there.
    readonly property int currentMonth: calendarModel.count > 0 ? calendarModel.monthAt(currentIndex) + 1 : 0
    readonly property int currentYear: calendarModel.count > 0 ? calendarModel.yearAt(currentIndex) : 0

    function previousPage() {
        if (currentIndex > 0)
            --currentIndex;
    }

    function nextPage() {
        if (currentIndex < count - 1)
            ++currentIndex;
    }

    orientation: Qt.Horizontal
    snapMode: ListView.SnapOneItem
    highlightRangeMode: ListView.StrictlyEnforceRange
    highlightMoveDuration: 100
    clip: true
    keyNavigationEnabled: false
    currentIndex: 0
    onCurrentYearChanged: console.log("currentyear", currentYear)
    onCurrentMonthChanged: console.log("current month", currentMonth)

    model: Control.CalendarModel {
        id: calendarModel

        from: new Date()
        to: UtilsCpp.addYears(UtilsCpp.getCurrentDateTime(), 5)
    }

    delegate: FocusScope {
        id: monthPage

        required property int index
        required property int month
        required property int year
        readonly property bool isCurrentIndex: index === mainItem.currentIndex

        width: mainItem.width
        height: mainItem.height
        onIsCurrentIndexChanged: {
            if (isCurrentIndex)
                monthGrid.forceActiveFocus();
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: Utils.getSizeWithScreenRatio(18)

            RowLayout {
                Layout.fillWidth: true
                spacing: Utils.getSizeWithScreenRatio(38)

                Text {
                    objectName: "monthTitle"
                    text: UtilsCpp.toDateMonthAndYearString(new Date(monthPage.year, monthPage.month, 15))
                    font.pixelSize: Typography.p2l.pixelSize
                    font.weight: Typography.p2l.weight
                    font.capitalization: Font.Capitalize
                }

                Item {
                    Layout.fillWidth: true
                }

                Button {
                    id: previousButton

                    objectName: "previousButton"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
                    icon.width: width
                    icon.height: height
                    padding: 0
                    icon.source: AppIcons.leftArrow
                    style: ButtonStyle.noBackground
                    onClicked: mainItem.previousPage()
                }

                Button {
                    id: nextButton

                    objectName: "nextButton"
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
                    icon.width: width
                    icon.height: height
                    padding: 0
                    icon.source: AppIcons.rightArrow
                    style: ButtonStyle.noBackground
                    onClicked: mainItem.nextPage()
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: Utils.getSizeWithScreenRatio(12)

                Control.DayOfWeekRow {
                    Layout.fillWidth: true
                    locale: monthGrid.locale
                    delegate: Text {
                        required property string shortName

                        text: shortName
                        color: DefaultStyle.main2_400
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: Utils.getSizeWithScreenRatio(12)
                        font.weight: Utils.getSizeWithScreenRatio(300)
                    }
                }

                CalendarMonthGrid {
                    id: monthGrid

                    objectName: "monthGrid"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    month: monthPage.month
                    year: monthPage.year
                    locale: Qt.locale(ConstantsCpp.DefaultLocale)
                    selectedDate: mainItem.selectedDate
                    shownMonth: mainItem.currentMonth
                    shownYear: mainItem.currentYear
                    onPreviousPageRequested: mainItem.previousPage()
                    onNextPageRequested: mainItem.nextPage()
                    // Only today and later days are taken; a neighbouring month's day shown here counts as well.
                    onClicked: date => {
                        if (UtilsCpp.daysOffset(UtilsCpp.getCurrentDateTime(), date) >= 0)
                            mainItem.selectedDate = date;
                    }
                }
            }
        }
    }
}
