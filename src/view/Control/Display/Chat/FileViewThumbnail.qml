import QtQuick
import Parlovox

// A file tile's picture: the thumbnail of a picture, or the plate of a video, with the loading veil and the
// broken-picture mark.
Item {
    id: mainItem

    // The tile this view shows the file of.
    required property FileView tile

    objectName: "thumbnailImage"

    Image {
        id: errorImage

        objectName: "errorImage"
        anchors.fill: parent
        z: image.z + 1
        source: AppIcons.fileImage
        fillMode: Image.PreserveAspectFit
        sourceSize.width: mainItem.tile.width
        sourceSize.height: mainItem.tile.height
        // A video has no picture of its own: its plate stands for it.
        visible: !mainItem.tile.isVideo && (image.status === Image.Error || image.status === Image.Null)
    }
    Item {
        id: loadingImageItem

        objectName: "loadingImageItem"
        anchors.fill: parent
        visible: image.status === Image.Loading

        Rectangle {
            anchors.fill: parent
            color: DefaultStyle.main1_200
            opacity: 0.2
        }
        BusyIndicator {
            anchors.centerIn: parent
            width: Utils.getSizeWithScreenRatio(20)
            indicatorWidth: Utils.getSizeWithScreenRatio(20)
            indicatorHeight: Utils.getSizeWithScreenRatio(20)
        }
    }
    Image {
        id: image

        objectName: "thumbnailPicture"
        anchors.fill: parent
        source: mainItem.tile.thumbnail
        sourceSize.width: mainItem.tile.width
        sourceSize.height: mainItem.tile.height
        autoTransform: true
        mipmap: false
        fillMode: mainItem.tile.thumbnailFillMode
        visible: mainItem.tile.isImage && status !== Image.Loading
    }
    Rectangle {
        objectName: "videoPlate"
        anchors.fill: parent
        color: DefaultStyle.grey_1000
        visible: mainItem.tile.isVideo

        EffectImage {
            anchors.centerIn: parent
            width: Utils.getSizeWithScreenRatio(24)
            height: Utils.getSizeWithScreenRatio(24)
            imageSource: AppIcons.playFill
            colorizationColor: DefaultStyle.main2_0
        }
    }
}

