import QtQuick
import QtQuick as QtQuick
import Parlovox

// The tile of most documents in a conversation: plain items placed as a padded control would place its background
// and content, without the control's fonts, palette and padding machinery. The content's place is worked out for
// each item rather than held by an item of its own, and places are bindings rather than anchors: a holder and the
// anchors of each item weighed on every document of a conversation.
Rectangle {
    id: mainItem

    // The tile this view shows the file of.
    required property FileView tile
    // The padded area under the header band, where the name, the size and the transfer's parts go.
    readonly property real padding: Utils.getSizeWithScreenRatio(4)
    readonly property real topPadding: Utils.getSizeWithScreenRatio(23)
    // The dial, the veil and the download mark are made only while they show: most tiles of a conversation never
    // move nor are pointed at, and the dial draws into a layer of its own.
    readonly property bool _ringShown: tile._showProgress
    readonly property bool _markShown: tile.pointed && tile.contentGui !== null && !tile.contentGui.core.wasDownloaded
    readonly property real contentHeight: Math.max(0, height - topPadding - padding)
    property Item _ring: null
    property Item _mark: null

    // Where an item of the given side starts centred on a side, as a centring anchor places it: on a whole pixel,
    // an odd side's half rounded up.
    function centred(outer: real, inner: real): real {
        const half = side => Math.floor(side) % 2 ? (side + 1) / 2 : side / 2;
        return half(outer) - half(inner);
    }

    function _made(part, shown, file) {
        if (shown === (part !== null))
            return part;
        if (part) {
            part.parent = null;
            part.destroy();
            return null;
        }
        return ChatParts.make(file, mainItem, {
                "tile": tile,
                "square": mainItem
            });
    }

    // Also as the view is made in place of another under the pointer or during a transfer: the parts' first values
    // come in as changes.
    function _showParts(): void {
        _ring = _made(_ring, _ringShown, "FileViewProgressRing.qml");
        _mark = _made(_mark, _markShown, "FileViewDownloadMark.qml");
    }

    objectName: "defaultSquareView"
    color: FileViewStyle.extension.background.color
    radius: FileViewStyle.extension.radius
    on_RingShownChanged: _showParts()
    on_MarkShownChanged: _showParts()

    Rectangle {
        width: mainItem.width
        height: mainItem.topPadding
        color: DefaultStyle.main2_200

        // The tinted picture itself: the icon never changes while shown, and needs no shared image's hand-over
        // from one source to the next.
        Image {
            readonly property color _tint: DefaultStyle.main2_600

            x: mainItem.centred(mainItem.width, width)
            y: mainItem.centred(mainItem.topPadding, height)
            width: Utils.getSizeWithScreenRatio(14)
            height: width
            sourceSize.width: Math.floor(width)
            sourceSize.height: Math.floor(height)
            // A tile losing its content has no icon: nothing is asked for then.
            source: mainItem.tile.imageSource === "" ? "" : Utils.tintedImageSource(mainItem.tile.imageSource, _tint, Image.PreserveAspectFit)
            fillMode: Image.PreserveAspectFit
        }
    }

    // Plain texts in the program's text style: the program's text measures its line for its width, which the
    // place and the size's own width make moot here.
    QtQuick.Text {
        objectName: "fileName"
        x: mainItem.padding
        y: mainItem.topPadding + mainItem.centred(mainItem.contentHeight, height)
        width: Math.max(0, mainItem.width - 2 * mainItem.padding)
        text: mainItem.tile.name
        color: DefaultStyle.main2_600
        textFormat: Text.PlainText
        font: Qt.font({
                "family": DefaultStyle.defaultFont,
                "pixelSize": Typography.f1.pixelSize,
                "weight": Typography.f1l.weight
            })
        wrapMode: Text.WrapAnywhere
        maximumLineCount: 2
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        visible: !mainItem._ringShown
    }
    QtQuick.Text {
        objectName: "fileSizeText"
        x: mainItem.width - mainItem.padding - width
        y: mainItem.topPadding + mainItem.contentHeight - height
        text: Utils.formatSize(mainItem.tile.fileSize)
        color: DefaultStyle.main2_600
        textFormat: Text.PlainText
        font: Typography.f1l
        visible: !mainItem._ringShown
    }
}
