import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// The interface's scroll bar: a flat rounded handle, 6 units thick, one colour in every state.
Control.ScrollBar {
    id: mainItem

    property color color: DefaultStyle.grey_850

    padding: 0

    contentItem: Rectangle {
        objectName: "handle"
        implicitWidth: Utils.getSizeWithScreenRatio(6)
        implicitHeight: Utils.getSizeWithScreenRatio(6)
        radius: Utils.getSizeWithScreenRatio(32)
        color: mainItem.color
    }
}
