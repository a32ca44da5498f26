import QtQuick
import UtilsCpp 1.0
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The files of one message, made only for a message that holds some: one picture, animation or video alone, made
// only for the kind of that file, or else the grid of the files. A file's kind follows its transfer: the files keep
// a proxy, and the choice of the view is made again as it changes.
Item {
    id: mainItem

    property ChatMessageGui chatMessageGui: null
    property int maxWidth: 0
    readonly property ChatMessageContentProxy filescontentProxy: ChatMessageContentProxy {
        filterType: ChatMessageContentProxy.FilterContentType.File
        chatMessageGui: mainItem.chatMessageGui
    }
    readonly property int _fileCount: filescontentProxy.count
    // Only while the message holds a single file is it a candidate for a view of its own.
    readonly property ChatMessageContentGui singleFileGui: _fileCount === 1 ? filescontentProxy.getChatMessageContentAtIndex(0) : null

    visible: singleFileViews.anyShown || grid.active
    implicitWidth: singleFileViews.anyShown ? singleFileViews.implicitWidth : grid.implicitWidth
    implicitHeight: singleFileViews.anyShown ? singleFileViews.height : grid.height

    Loader {
        id: singleFileViews

        readonly property bool anyShown: item !== null && item.shown
        readonly property string _path: mainItem.singleFileGui ? mainItem.singleFileGui.core.filePath : ""

        visible: anyShown
        width: parent.width
        height: item ? item.layoutHeight : 0
        sourceComponent: _path === "" ? null : UtilsCpp.isImage(_path) ? singleImageView : UtilsCpp.isAnimatedImage(_path) ? singleAnimationView : UtilsCpp.isVideo(_path) ? singleVideoView : null
    }

    Component {
        id: singleImageView

        ImageFileView {
            // A picture the reader refuses, too large for instance, leaves the source empty: its tile in the grid
            // tells it is broken.
            readonly property bool shown: contentGui !== null && source != ""
            readonly property real layoutHeight: implicitHeight

            objectName: "singleImageFile"
            contentGui: mainItem.singleFileGui
            cache: false
            fillMode: Image.PreserveAspectFit
        }
    }

    // An animation's decoded size cannot be chosen (its source size is read-only): it is decoded at its own size,
    // within the image reader's allocation limit, and drawn the width of the column.
    Component {
        id: singleAnimationView

        AnimatedImageFileView {
            readonly property bool shown: contentGui !== null && source != ""
            // The column's width at the animation's own proportions, whichever size the layout gave first.
            readonly property real layoutHeight: sourceSize.width > 0 ? width * sourceSize.height / sourceSize.width : paintedHeight

            objectName: "singleAnimatedImageFile"
            contentGui: mainItem.singleFileGui
            cache: false
            fillMode: Image.PreserveAspectFit
        }
    }

    Component {
        id: singleVideoView

        VideoFileView {
            readonly property bool shown: contentGui !== null
            readonly property real layoutHeight: Math.min(Utils.getSizeWithScreenRatio(285), mainItem.maxWidth)

            objectName: "singleVideoFile"
            contentGui: mainItem.singleFileGui
            // Declared square, then stretched by the loader to the column's width.
            implicitWidth: layoutHeight
            implicitHeight: layoutHeight
        }
    }

    // Made only for a message whose files show as tiles. A grid made at once and shown only later kept the height
    // it had while hidden, and the tiles covered the text below them.
    Loader {
        id: grid

        active: mainItem._fileCount > 0 && !singleFileViews.anyShown
        visible: active
        width: parent.width

        sourceComponent: ChatFilesGridLayout {
            objectName: "messageFilesList"
            maxWidth: Utils.getSizeWithScreenRatio(345)
            proxyModel: mainItem.filescontentProxy
        }
    }
}
