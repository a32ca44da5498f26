import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// The hover hint: a translucent rounded card under an opaque text, shown after a second.
Control.ToolTip {
    id: mainItem

    delay: 1000
    clip: true

    background: Rectangle {
        color: DefaultStyle.main2_200
        opacity: 0.7
        radius: Utils.getSizeWithScreenRatio(15)
    }

    contentItem: Text {
        text: mainItem.text
        width: mainItem.background.width
        color: DefaultStyle.main2_600
        wrapMode: Text.Wrap
        elide: Text.ElideRight
    }
}
