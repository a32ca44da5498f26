import QtQuick
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// A picture centred in the item at imageWidth x imageHeight, in its own colours or as its silhouette in one tint.
// The tint is put on as the picture is read ("image://tinted"), so pictures of one source, colour and size share one
// texture and each item stays a plain image.
Item {
    id: mainItem

    property url imageSource
    property var fillMode: Image.PreserveAspectFit
    property var colorizationColor
    property real imageWidth: width
    property real imageHeight: height
    property bool useColor: colorizationColor != undefined
    property bool shadowEnabled: false
    property bool isImageReady: false
    property bool retainWhileLoading: true
    readonly property alias status: loadingImage.status
    readonly property color _tint: colorizationColor ? colorizationColor : "black"

    // Nothing is read while the drawn size is zero: a zero source size would read the picture at its own size, which
    // for the catalogue's pictures is many times the size they are drawn at.
    function _source() {
        if (Math.floor(imageWidth) < 1 || Math.floor(imageHeight) < 1)
            return "";
        const source = imageSource.toString();
        if (!useColor || source === "")
            return imageSource;
        return Utils.tintedImageSource(source, _tint, fillMode);
    }

    // Loads each new source; the shown picture switches to it only once it is ready, so the old one stays meanwhile.
    Image {
        id: loadingImage

        visible: false
        width: image.width
        height: image.height
        sourceSize.width: Math.max(0, Math.floor(mainItem.imageWidth))
        sourceSize.height: Math.max(0, Math.floor(mainItem.imageHeight))
        source: mainItem._source()
        fillMode: image.fillMode
        // A picture the cache already holds is ready at once, without a status change: check once the load began.
        onSourceChanged: showLoadedLater.restart()
        onStatusChanged: mainItem._showLoaded()
    }

    // Goes with the item, unlike a Qt.callLater call, which could run in the compiled code of an item already
    // destroyed (a delegate dropped by its list) and crash there.
    Timer {
        id: showLoadedLater

        interval: 0
        onTriggered: mainItem._showLoaded()
    }

    function _showLoaded() {
        isImageReady = loadingImage.status === Image.Ready;
        if (loadingImage.status !== Image.Loading || !retainWhileLoading)
            image.source = loadingImage.source;
    }

    Image {
        id: image

        anchors.centerIn: parent
        width: mainItem.imageWidth
        height: mainItem.imageHeight
        sourceSize.width: Math.max(0, Math.floor(mainItem.imageWidth))
        sourceSize.height: Math.max(0, Math.floor(mainItem.imageHeight))
        fillMode: mainItem.fillMode
    }

    // The shadow is made only for the pictures that show one.
    Loader {
        anchors.fill: image
        active: mainItem.shadowEnabled
        visible: mainItem.shadowEnabled
        z: mainItem.z - 1
        sourceComponent: ShadowEffect {
            source: image
            radius: 0
            samples: 1
            color: Qt.rgba(DefaultStyle.grey_1000.r, DefaultStyle.grey_1000.g, DefaultStyle.grey_1000.b, 0.7)
        }
    }
}
