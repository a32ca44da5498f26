pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import UtilsCpp 1.0
import Parlovox

// The time-of-day picker: half-hour steps in the list, hours and minutes typed in the field; the date of the
// value is kept, and the time held between the optional earliest and latest times.
ComboBox {
    id: mainItem

    property var selectedDateTime
    readonly property string selectedTimeString: Qt.formatDateTime(selectedDateTime, "hh:mm")
    property int selectedHour: input.hour * 1
    property int selectedMin: input.min * 1
    property alias contentText: input
    property var minTime
    property var maxTime

    function _setTime(hour, min) {
        selectedDateTime = UtilsCpp.createDateTime(selectedDateTime, hour, min);
    }

    editable: true
    indicatorRightMargin: Utils.getSizeWithScreenRatio(10)

    // Each assignment is a change of its own and comes back here, until the value lies within the bounds.
    onSelectedDateTimeChanged: {
        if (minTime != undefined && UtilsCpp.timeOffset(minTime, selectedDateTime) < 0)
            selectedDateTime = minTime;
        else if (maxTime != undefined && UtilsCpp.timeOffset(maxTime, selectedDateTime) > 0)
            selectedDateTime = maxTime;
    }

    // The list's height as its entries will lay out: a list made 0 high lays out none and would stay 0 high.
    readonly property real _listHeight: {
        let shown = 48;
        if (minTime != undefined) {
            const seconds = minTime.getHours() * 3600 + minTime.getMinutes() * 60 + minTime.getSeconds();
            shown = 47 - Math.floor(seconds / 1800);
        }
        return Math.min(Utils.getSizeWithScreenRatio(204), shown * Utils.getSizeWithScreenRatio(25));
    }

    listPopup.width: Utils.getSizeWithScreenRatio(73)
    listPopup.height: _listHeight
    listPopup.closePolicy: Control.Popup.CloseOnPressOutsideParent | Control.Popup.CloseOnPressOutside
    listPopup.onOpened: input.forceActiveFocus()

    // Not deferred: what is inside is found by name.
    contentItem: input
    readonly property Item _input: TextInput {
        id: input

        readonly property string hour: text.split(":")[0]
        readonly property string min: text.split(":")[1] || ""

        text: mainItem.selectedTimeString
        // The mask admits digits only; a number validator would refuse every text with its colon.
        inputMask: "00:00"
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        color: DefaultStyle.main2_600
        font.pixelSize: Typography.p2l.pixelSize
        font.weight: Typography.p2l.weight
        onActiveFocusChanged: {
            if (activeFocus) {
                selectAll();
                return;
            }
            mainItem.listView.currentIndex = -1;
            mainItem._setTime(hour * 1, min * 1);
        }
        onFocusChanged: {
            if (focus)
                return;
            mainItem._setTime(hour * 1, min * 1);
            console.log("set time", hour, min);
        }
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return)
                focus = false;
        }
    }

    listView.model: 48
    listView.height: _listHeight
    listView.delegate: Text {
        id: hourDelegate

        required property int index
        readonly property int hour: Math.floor(index / 2)
        readonly property int min: index % 2 === 0 ? 0 : 30
        readonly property var currentDateTime: UtilsCpp.createDateTime(new Date(), hour, min)

        objectName: "timeEntry" + index
        text: Qt.formatDateTime(currentDateTime, "hh:mm")
        width: mainItem.width
        height: visible ? Utils.getSizeWithScreenRatio(25) : 0
        visible: mainItem.minTime == undefined || UtilsCpp.timeOffset(mainItem.minTime, currentDateTime) > 0
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Typography.p1.pixelSize
        font.weight: Typography.p1.weight

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                mainItem.listView.currentIndex = hourDelegate.index;
                mainItem._setTime(hourDelegate.hour, hourDelegate.min);
                mainItem.popup.close();
            }
        }
    }
}
