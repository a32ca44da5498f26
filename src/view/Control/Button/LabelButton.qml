import QtQuick
import QtQuick.Layouts
import Parlovox

// A round icon button with its caption under it, for the action bars of the contact and conversation pages.
ColumnLayout {
    id: labelButton

    property string label: ""
    property alias button: button
    property alias text: text

    spacing: Utils.getSizeWithScreenRatio(8)

    Button {
        id: button

        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Utils.getSizeWithScreenRatio(56)
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(56)
        topPadding: Utils.getSizeWithScreenRatio(16)
        bottomPadding: Utils.getSizeWithScreenRatio(16)
        leftPadding: Utils.getSizeWithScreenRatio(16)
        rightPadding: Utils.getSizeWithScreenRatio(16)
        radius: Utils.getSizeWithScreenRatio(40)
        style: ButtonStyle.grey
        contentImageColor: DefaultStyle.main2_600
        Accessible.name: labelButton.label
    }

    Text {
        id: text

        Layout.alignment: Qt.AlignHCenter
        text: labelButton.label
        font.pixelSize: Typography.p1.pixelSize
        font.weight: Typography.p1.weight
    }
}
