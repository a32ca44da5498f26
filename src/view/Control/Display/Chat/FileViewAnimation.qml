import QtQuick
import UtilsCpp 1.0
import Parlovox

// A file tile's animated picture, played from the file on disk and decoded at the tile's size, one frame in memory
// at a time whatever the sender's animation holds.
ScaledAnimatedImage {
    id: mainItem

    // The tile this view shows the file of.
    required property FileView tile

    objectName: "animatedImage"
    source: UtilsCpp.getLocalFileUrl(mainItem.tile.filePath)
    maximumWidth: mainItem.tile.width
    maximumHeight: mainItem.tile.height

    Image {
        objectName: "errorImage"
        anchors.fill: parent
        source: AppIcons.fileImage
        fillMode: Image.PreserveAspectFit
        sourceSize.width: mainItem.tile.width
        sourceSize.height: mainItem.tile.height
        // A header above the picture reader's allocation limit, or a frame that fails: no frame is shown.
        visible: mainItem.status === ScaledAnimatedImage.Error
    }
}
