import QtQuick
import Parlovox
import UtilsCpp 1.0

// One file of a message: its picture, its animation or its type icon with name and size, the transfer ring while
// it moves, and a press that cancels the transfer, downloads the file or opens it.
Item {
    id: mainItem

    property ChatMessageContentGui contentGui: null
    property string thumbnail: contentGui && String(contentGui.core.thumbnail) !== "" ? String(contentGui.core.thumbnail) : ""
    property string name: contentGui ? contentGui.core.name : ""
    property string filePath: contentGui ? contentGui.core.filePath : ""
    property bool wasDownloaded: contentGui ? contentGui.core.wasDownloaded : false
    // The file tests below read the disk once per change of their inputs, not when the file changes.
    property bool isAnimatedImage: !!contentGui && wasDownloaded && UtilsCpp.isAnimatedImage(filePath)
    property bool haveThumbnail: !!contentGui && UtilsCpp.canHaveThumbnail(filePath) && UtilsCpp.fileExists(filePath)
    // A peer may announce any size: a number keeps sizes of 2 GiB and more that an int would wrap.
    property real fileSize: contentGui ? contentGui.core.fileSize : 0
    property bool isTransferring: false
    property bool isVideo: UtilsCpp.isVideo(filePath)
    property bool isImage: UtilsCpp.isImage(filePath)
    property bool isPdf: UtilsCpp.isPdf(filePath)
    property bool isThumbnail: isVideo || isImage || isPdf
    property bool showAsSquare: true
    property var imageSource: !contentGui ? "" : isImage ? AppIcons.fileImage : isPdf ? AppIcons.filePdf : UtilsCpp.isText(filePath) ? AppIcons.fileText : AppIcons.file
    property var thumbnailFillMode: Image.PreserveAspectCrop
    property bool isOutgoing: false

    readonly property int _progress: !contentGui ? 100 : fileSize > 0 ? Math.floor(100 * contentGui.core.fileOffset / fileSize) : 0
    readonly property bool _showProgress: isTransferring && _progress !== 0
    readonly property alias pointed: mouseArea.containsMouse
    // The one view in use, each from its own file: components declared here were made in every tile, used or not.
    readonly property string _viewFile: !contentGui ? "" : isAnimatedImage ? "FileViewAnimation.qml" : haveThumbnail ? "FileViewThumbnail.qml" : showAsSquare ? "FileViewSquare.qml" : "FileViewRow.qml"

    property string _shownFile: ""

    function _showView(): void {
        if (_viewFile === _shownFile)
            return;
        _shownFile = _viewFile;
        thumbnailProvider.show(_viewFile);
    }

    // The core whose message's state the tile follows, connected as the content is given: a Connections object in
    // every tile cost more than its one connection.
    property ChatMessageContentCore _followedCore: null

    function _follow(): void {
        const core = contentGui ? contentGui.core : null;
        if (core === _followedCore)
            return;
        if (_followedCore)
            _followedCore.msgStateChanged.disconnect(mainItem._stateChanged);
        _followedCore = core;
        if (core)
            core.msgStateChanged.connect(mainItem._stateChanged);
    }

    function _stateChanged(state: int): void {
        mainItem.isTransferring = state === ParlovoxEnums.ChatMessageState.StateFileTransferInProgress || state === ParlovoxEnums.ChatMessageState.StateInProgress;
    }

    // Also as the tile is made: its content and its first choice come in as changes, with no completion handler in
    // every tile.
    onContentGuiChanged: _follow()
    // Nor is it followed after the tile has gone: the core would still call the tile.
    Component.onDestruction: {
        if (_followedCore)
            _followedCore.msgStateChanged.disconnect(mainItem._stateChanged);
    }
    on_ViewFileChanged: _showView()

    // Holds the one view in use, the tile's size, made from the program's one component of its file: a loader's
    // source made a component in every tile.
    Item {
        id: thumbnailProvider

        property Item item: null

        function show(file: string): void {
            if (item) {
                item.parent = null;
                item.destroy();
                item = null;
            }
            if (file === "")
                return;
            const view = ChatParts.make(file, thumbnailProvider, {
                    "tile": mainItem,
                    "width": width,
                    "height": height
                });
            view.width = Qt.binding(() => thumbnailProvider.width);
            view.height = Qt.binding(() => thumbnailProvider.height);
            item = view;
        }

        objectName: "thumbnailProvider"
        anchors.fill: parent

        PointingHandMouseArea {
            id: mouseArea

            objectName: "fileMouseArea"
            // Above the loaded view, which is made after this area.
            z: 1
            anchors.fill: thumbnailProvider.item
            enabled: !!thumbnailProvider.item
            propagateComposedEvents: true

            onPressed: mouse => {
                mouse.accepted = false;
                if (mainItem.isTransferring) {
                    mainItem.contentGui.core.lCancelDownloadFile();
                    mouse.accepted = true;
                } else if (!mainItem.contentGui.core.wasDownloaded) {
                    mouse.accepted = true;
                    mainItem.contentGui.core.lDownloadFile();
                } else {
                    mouse.accepted = true;
                    mainItem.contentGui.core.lOpenFile();
                }
            }
        }
    }
}
