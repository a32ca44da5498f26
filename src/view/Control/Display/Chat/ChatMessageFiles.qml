import QtQuick
import UtilsCpp 1.0
import Parlovox

// The files of one message, made only for a message that holds some: one picture, animation or video alone, made
// only for the kind of that file, or else the tiles of the files. A file's kind follows its transfer: the choice of
// the view is made again as its path changes. Each view comes from the program's one component of its file: a
// component declared here was made in every message with files, shown or not.
Item {
    id: mainItem

    property ChatMessageGui chatMessageGui: null
    property int maxWidth: 0
    // A message's contents never change: its files are read once, as a plain list. A sorted and filtered model of
    // them is made only for the grid of several files, which repeats its tiles over one.
    readonly property var _files: chatMessageGui ? chatMessageGui.core.getContentsOfKind(ChatMessageContentProxy.FilterContentType.File) : []
    property ChatMessageContentProxy filescontentProxy: null
    readonly property int _fileCount: _files.length
    // Only while the message holds a single file is it a candidate for a view of its own.
    readonly property ChatMessageContentGui singleFileGui: _fileCount === 1 ? _files[0] : null
    readonly property string _singlePath: singleFileGui ? singleFileGui.core.filePath : ""
    readonly property string _singleFile: _singlePath === "" ? "" : UtilsCpp.isImage(_singlePath) ? "ImageFileView.qml" : UtilsCpp.isAnimatedImage(_singlePath) ? "AnimatedImageFileView.qml" : UtilsCpp.isVideo(_singlePath) ? "VideoFileView.qml" : ""
    property Item _single: null
    property string _singleMade: ""
    // A picture the reader refuses, too large for instance, leaves the source empty: its tile tells it is broken.
    readonly property bool _singleShown: !!_single && (_singleMade === "VideoFileView.qml" || String((_single as ImageFileView)?.source ?? (_single as AnimatedImageFileView).source) !== "")
    // One file alone is its tile, without the machinery of a grid laid out for several. A grid made at once and
    // shown only later kept the height it had while hidden, and the tiles covered the text below them.
    readonly property string _tilesFile: _fileCount === 0 || _singleShown ? "" : _fileCount === 1 ? "ChatMessageFileTile.qml" : "../../Container/Chat/ChatFilesGridLayout.qml"
    property Item _tiles: null
    property string _tilesMade: ""

    // The view of the file, made in place of the one before; laid out the width of the column.
    function _replaced(view: var, file: string, properties: var): var {
        if (view) {
            view.parent = null;
            view.destroy();
        }
        if (file === "")
            return null;
        const made = ChatParts.make(file, mainItem, properties);
        made.width = Qt.binding(() => mainItem.width);
        return made;
    }

    // Once per choice, whether the choice is first told by its change or by the column's completion.
    function _showSingle(): void {
        if (_singleFile === _singleMade)
            return;
        const file = _singleFile;
        const names = {
            "ImageFileView.qml": "singleImageFile",
            "AnimatedImageFileView.qml": "singleAnimatedImageFile",
            "VideoFileView.qml": "singleVideoFile"
        };
        const properties = {
            "objectName": names[file] || "",
            "contentGui": singleFileGui
        };
        if (file === "ImageFileView.qml") {
            properties.cache = false;
            properties.fillMode = Image.PreserveAspectFit;
        } else if (file === "AnimatedImageFileView.qml") {
            properties.maximumWidth = mainItem.maxWidth;
        }
        const view = _replaced(_single, file, properties);
        if (file === "ImageFileView.qml") {
            view.height = Qt.binding(() => view.implicitHeight);
        } else if (file === "AnimatedImageFileView.qml") {
            // Decoded at its own size, or at the column's width when wider, its proportions kept; drawn the width of
            // the column at those proportions, whichever size the layout gave first.
            view.maximumWidth = Qt.binding(() => mainItem.maxWidth);
            view.height = Qt.binding(() => view.sourceSize.width <= 0 ? 0 : view.width * view.sourceSize.height / view.sourceSize.width);
        } else if (view) {
            // Declared square, then stretched to the column's width.
            const side = () => Math.min(Utils.getSizeWithScreenRatio(285), mainItem.maxWidth);
            view.implicitWidth = Qt.binding(side);
            view.implicitHeight = Qt.binding(side);
            view.height = Qt.binding(side);
        }
        if (view) {
            view.contentGui = Qt.binding(() => mainItem.singleFileGui);
            view.visible = Qt.binding(() => mainItem._singleShown);
        }
        _singleMade = file;
        _single = view;
    }

    function _showTiles(): void {
        if (_tilesFile === _tilesMade)
            return;
        const file = _tilesFile;
        const alone = file === "ChatMessageFileTile.qml";
        if (!alone && file !== "" && !filescontentProxy)
            filescontentProxy = ChatParts.make("ChatMessageFilesModel.qml", mainItem, {
                    "chatMessageGui": chatMessageGui
                }) as ChatMessageContentProxy;
        const tiles = _replaced(_tiles, file, alone ? {
                "contentGui": singleFileGui
            } : {
                "objectName": "messageFilesList",
                "maxWidth": Utils.getSizeWithScreenRatio(345),
                "proxyModel": filescontentProxy
            });
        if (alone)
            tiles.contentGui = Qt.binding(() => mainItem.singleFileGui);
        if (tiles)
            tiles.height = Qt.binding(() => tiles.implicitHeight);
        _tilesMade = file;
        _tiles = tiles;
    }

    visible: _singleShown || !!_tiles
    implicitWidth: _singleShown ? _single.implicitWidth : _tiles ? _tiles.implicitWidth : 0
    implicitHeight: _singleShown ? _single.height : _tiles ? _tiles.height : 0

    Component.onCompleted: {
        _showSingle();
        _showTiles();
    }
    on_SingleFileChanged: _showSingle()
    on_TilesFileChanged: _showTiles()
}
