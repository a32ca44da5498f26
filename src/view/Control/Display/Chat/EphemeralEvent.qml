import QtQuick
import QtQuick.Layouts
import Parlovox

// A change of the ephemeral-message setting: its text beside a count-down clock, in a frame centred in its parent.
Rectangle {
    id: mainItem

    property EventLogGui eventLogGui
    readonly property EventLogCore _core: eventLogGui ? eventLogGui.core : null

    anchors.centerIn: parent
    visible: !!_core && _core.handled
    width: row.width + Utils.getSizeWithScreenRatio(15)
    height: row.height + Utils.getSizeWithScreenRatio(15)
    radius: Utils.getSizeWithScreenRatio(10)
    border.width: Utils.getSizeWithScreenRatio(2)
    border.color: DefaultStyle.main2_200
    color: "transparent"

    RowLayout {
        id: row

        anchors.centerIn: parent

        EffectImage {
            Layout.preferredWidth: visible ? Utils.getSizeWithScreenRatio(20) : 0
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
            Layout.alignment: Qt.AlignHCenter
            imageSource: AppIcons.clockCountDown
            colorizationColor: DefaultStyle.main2_400
        }

        Text {
            id: message

            objectName: "message"
            text: mainItem._core ? mainItem._core.eventDetails : ""
            font.pixelSize: Typography.p3.pixelSize
            font.weight: Typography.p3.weight
            color: DefaultStyle.main2_400
        }
    }
}
