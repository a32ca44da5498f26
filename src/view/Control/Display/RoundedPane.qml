import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// A rounded card with a plain background and padding around its content.
Control.Control {
    id: mainItem

    property color backgroundColor: DefaultStyle.grey_0

    padding: Utils.getSizeWithScreenRatio(10)

    background: Rectangle {
        anchors.fill: parent
        radius: Utils.getSizeWithScreenRatio(15)
        color: mainItem.backgroundColor
    }
}
