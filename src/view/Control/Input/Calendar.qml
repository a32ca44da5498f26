import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// Months from the current one to five years ahead, one a page; only today or later can be picked.
ListView {
    id: mainItem

    property var selectedDate
    readonly property date _today: new Date()

    function _startOfDay(date) {
        return new Date(date.getFullYear(), date.getMonth(), date.getDate())
    }

    function canPick(date) {
        return _startOfDay(date) >= _startOfDay(_today)
    }

    function pick(date) {
        if (canPick(date))
            selectedDate = date
    }

    orientation: ListView.Horizontal
    snapMode: ListView.SnapOneItem
    highlightRangeMode: ListView.StrictlyEnforceRange
    clip: true
    activeFocusOnTab: true
    keyNavigationEnabled: false
    model: 61

    delegate: ColumnLayout {
        id: monthPage

        required property int index
        readonly property int monthNumber: (mainItem._today.getMonth() + index) % 12
        readonly property int yearNumber: mainItem._today.getFullYear() + Math.floor((mainItem._today.getMonth() + index) / 12)

        width: mainItem.width
        height: mainItem.height
        spacing: Utils.getSizeWithScreenRatio(4)

        RowLayout {
            Layout.fillWidth: true

            Text {
                Layout.fillWidth: true
                text: new Date(monthPage.yearNumber, monthPage.monthNumber, 1).toLocaleDateString(Qt.locale(), "MMMM yyyy")
                font.pixelSize: Typography.p2l.pixelSize
                font.weight: Typography.p2l.weight
            }
        }

        Control.DayOfWeekRow {
            Layout.fillWidth: true
            delegate: Text {
                required property string shortName

                text: shortName
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Typography.p3.pixelSize
            }
        }

        Control.MonthGrid {
            Layout.fillWidth: true
            Layout.fillHeight: true
            month: monthPage.monthNumber
            year: monthPage.yearNumber
            onClicked: date => {
                if (date.getMonth() === monthPage.monthNumber)
                    mainItem.pick(date);
            }

            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }

            // The grid's delegates share one context: they refer to themselves without ids, and the grid takes the clicks.
            delegate: Rectangle {
                required property var model
                readonly property date date: model.date
                readonly property bool inMonth: model.month === monthPage.monthNumber
                readonly property bool selected: mainItem.selectedDate !== undefined && mainItem.selectedDate !== null
                                                 && Utils.equalDate(mainItem.selectedDate, date)
                readonly property bool pickable: inMonth && mainItem.canPick(date)

                objectName: "day_" + model.year + "_" + (model.month + 1) + "_" + model.day
                activeFocusOnTab: pickable
                radius: height / 2
                color: selected ? DefaultStyle.main1_500_main : "transparent"
                border.width: activeFocus ? Utils.getSizeWithScreenRatio(1) : 0
                border.color: DefaultStyle.main1_500_main
                opacity: inMonth ? 1 : 0

                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                        mainItem.pick(date);
                        event.accepted = true;
                    }
                }

                Text {
                    anchors.fill: parent
                    text: parent.model.day
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Typography.p1.pixelSize
                    color: parent.selected ? DefaultStyle.grey_0 : parent.pickable ? DefaultStyle.main2_600 : DefaultStyle.grey_400
                }
            }
        }
    }
}
