import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// A date picker in the shape of the combo box: choosing a day closes the popup and publishes it.
ComboBox {
    id: mainItem

    readonly property var selectedDate: calendar.selectedDate
    readonly property alias calendar: calendar
    readonly property alias contentText: contentText

    onSelectedDateChanged: popupItem.close()

    contentItem: Text {
        id: contentText

        objectName: "contentText"
        text: mainItem.calendar.selectedDate ? UtilsCpp.formatDate(mainItem.calendar.selectedDate, false, true, "ddd d, MMMM") : ""
        anchors.fill: mainItem
        anchors.leftMargin: Utils.getSizeWithScreenRatio(15)
        anchors.verticalCenter: mainItem.verticalCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Utils.getSizeWithScreenRatio(14)
        font.weight: Font.Bold
    }

    popup: Control.Popup {
        id: popupItem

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

        background: Item {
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

        contentItem: Calendar {
            id: calendar
        }
    }
}
