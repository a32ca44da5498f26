import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// One conversation event as a centred line of small text over its date, between two rules that share the width.
// A text longer than the row wraps within it, the date still under it.
RowLayout {
    id: mainItem

    property EventLogGui eventLogGui
    readonly property EventLogCore _core: eventLogGui ? eventLogGui.core : null
    readonly property real _textWidth: Math.max(0, width - 2 * Utils.getSizeWithScreenRatio(20))

    visible: !!_core && _core.handled
    height: Utils.getSizeWithScreenRatio(40)

    Rectangle {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        implicitHeight: 1
        color: DefaultStyle.main2_200
    }

    ColumnLayout {
        Layout.leftMargin: Utils.getSizeWithScreenRatio(20)
        Layout.rightMargin: Utils.getSizeWithScreenRatio(20)
        Layout.alignment: Qt.AlignVCenter

        Text {
            id: message

            objectName: "message"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: mainItem._textWidth
            horizontalAlignment: Text.AlignHCenter
            text: mainItem._core ? mainItem._core.eventDetails : ""
            font.pixelSize: Typography.p3.pixelSize
            font.weight: Typography.p3.weight
            color: mainItem._core && mainItem._core.important ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
        }

        Text {
            id: date

            objectName: "date"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: mainItem._textWidth
            horizontalAlignment: Text.AlignHCenter
            text: mainItem._core ? UtilsCpp.toDateTimeString(mainItem._core.timestamp) : ""
            font.pixelSize: Typography.p3.pixelSize
            font.weight: Typography.p3.weight
            color: DefaultStyle.main2_500_main
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        implicitHeight: 1
        color: DefaultStyle.main2_200
    }
}
