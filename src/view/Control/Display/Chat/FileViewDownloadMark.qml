import QtQuick
import Parlovox

// The veil and mark over the padded area of a square file tile pointed at while its file waits on the server.
Item {
    // The tile whose file the mark offers to download, and its square view.
    required property FileView tile
    required property FileViewSquare square

    x: square.padding
    y: square.topPadding
    width: Math.max(0, square.width - 2 * square.padding)
    height: square.contentHeight

    Rectangle {
        objectName: "hoverVeil"
        anchors.fill: parent
        color: DefaultStyle.grey_0
        opacity: 0.5
    }
    EffectImage {
        objectName: "downloadMark"
        anchors.centerIn: parent
        width: Utils.getSizeWithScreenRatio(24)
        height: Utils.getSizeWithScreenRatio(24)
        imageSource: AppIcons.download
        colorizationColor: DefaultStyle.main2_600
    }
}
