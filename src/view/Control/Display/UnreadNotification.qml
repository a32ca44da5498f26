import QtQuick
import QtQuick.Controls.Basic as Control
import Parlovox

// The red unread counter; hidden at 0 or less, "99+" above 100.
Control.Control {
    id: mainItem

    property int unread: 0

    width: Utils.getSizeWithScreenRatio(14)
    height: Utils.getSizeWithScreenRatio(14)
    visible: unread > 0

    // Not deferred: the shadow inside finds its source by name.
    background: backgroundFace
    readonly property Item _backgroundFace: Item {
        id: backgroundFace

        anchors.fill: parent

        Rectangle {
            id: background

            anchors.fill: parent
            radius: width / 2
            color: DefaultStyle.danger_500_main
        }

        ShadowEffect {
            id: shadow

            anchors.fill: background
            source: background
            z: mainItem.z - 1
            radius: Utils.getSizeWithScreenRatio(6)
            samples: 13
            transparentBorder: true
            color: Qt.rgba(DefaultStyle.grey_1000.r, DefaultStyle.grey_1000.g, DefaultStyle.grey_1000.b, 0.15)
        }
    }

    contentItem: Text {
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        color: DefaultStyle.grey_0
        fontSizeMode: Text.Fit
        font.pixelSize: Utils.getSizeWithScreenRatio(10)
        text: mainItem.unread > 100 ? "99+" : mainItem.unread
    }
}
