import QtQuick
import Parlovox

// A message's one file shown as a tile, at the side a grid of several gives its tiles; read as a grid of one.
Item {
    id: mainItem

    required property ChatMessageContentGui contentGui
    readonly property int itemCount: 1
    readonly property int columns: 1
    readonly property int itemWidth: Utils.getSizeWithScreenRatio(95)

    objectName: "messageFilesList"
    implicitWidth: itemWidth
    implicitHeight: itemWidth

    FileView {
        contentGui: mainItem.contentGui
        width: mainItem.itemWidth
        height: mainItem.itemWidth
    }
}
