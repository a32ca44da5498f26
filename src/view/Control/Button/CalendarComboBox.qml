import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp

// A date picker in the shape of the combo box: choosing a day closes the popup and publishes it.
ComboBox {
    id: mainItem

    readonly property var selectedDate: calendar.selectedDate
    readonly property alias calendar: calendar
    readonly property alias contentText: contentText

    onSelectedDateChanged: popup.close()

    // Not deferred: the date, the calendar and the popup are read by name.
    contentItem: contentText
    readonly property Item _contentText: Text {
        id: contentText

        objectName: "contentText"
        text: mainItem.calendar.selectedDate ? UtilsCpp.formatDate(mainItem.calendar.selectedDate, false, true, "ddd d, MMMM") : ""
        // Anchored once the box holds it: until then the box is not its parent.
        anchors.fill: parent ? mainItem : undefined
        anchors.leftMargin: Utils.getSizeWithScreenRatio(15)
        anchors.verticalCenter: parent ? mainItem.verticalCenter : undefined
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Utils.getSizeWithScreenRatio(14)
        font.weight: Font.Bold
    }

    // Without names inside, as the box's own popup is made: the calendar and the popup's face are made with the box
    // and handed to it.
    popup: Control.Popup {
        objectName: "calendarPopup"
        y: mainItem.height
        width: Utils.getSizeWithScreenRatio(321)
        height: Utils.getSizeWithScreenRatio(270)
        closePolicy: Control.Popup.NoAutoClose
        topPadding: Utils.getSizeWithScreenRatio(25)
        bottomPadding: Utils.getSizeWithScreenRatio(24)
        leftPadding: Utils.getSizeWithScreenRatio(21)
        rightPadding: Utils.getSizeWithScreenRatio(19)

        onOpened: calendar.forceActiveFocus()

        background: mainItem._calendarFace
        contentItem: calendar
    }

    readonly property Item _calendar: Calendar {
        id: calendar
    }

    readonly property Item _calendarFace: Item {
        anchors.fill: parent

        Rectangle {
            id: calendarBg

            objectName: "calendarBackground"
            anchors.fill: parent
            color: DefaultStyle.grey_0
            radius: Utils.getSizeWithScreenRatio(16)
            border.color: DefaultStyle.main1_500_main
            border.width: calendar.activeFocus ? 1 : 0
        }

        ShadowEffect {
            anchors.fill: calendarBg
            source: calendarBg
            transparentBorder: true
            radius: 3.2
            samples: 9
            opacity: 0.1
        }
    }
}
