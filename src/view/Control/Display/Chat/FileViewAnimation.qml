import QtQuick
import UtilsCpp 1.0
import Parlovox

// A file tile's animated picture, played from the file on disk.
AnimatedImage {
    id: mainItem

    // The tile this view shows the file of.
    required property FileView tile

    objectName: "animatedImage"
    source: UtilsCpp.getLocalFileUrl(mainItem.tile.filePath)
    // One frame in memory at a time, whatever the sender's animation holds; frames above the picture
    // reader's allocation limit are not decoded at all.
    cache: false
    autoTransform: true
    mipmap: false
    fillMode: Image.PreserveAspectFit

    Image {
        objectName: "errorImage"
        anchors.fill: parent
        source: AppIcons.fileImage
        fillMode: Image.PreserveAspectFit
        sourceSize.width: mainItem.tile.width
        sourceSize.height: mainItem.tile.height
        // Frames over the limit leave the animation ready with no frame.
        visible: mainItem.status === Image.Error || (mainItem.status === Image.Ready && (mainItem.sourceSize.width <= 0 || mainItem.sourceSize.height <= 0))
    }
}

