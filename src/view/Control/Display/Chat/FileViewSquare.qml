import QtQuick
import QtQuick as QtQuick
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The tile of most documents in a conversation: plain items laid out as a padded control would place its
// background and content, without the control's fonts, palette and padding machinery.
Rectangle {
    id: mainItem

    // The tile this view shows the file of.
    required property FileView tile

    objectName: "defaultSquareView"
    color: FileViewStyle.extension.background.color
    radius: FileViewStyle.extension.radius

    Rectangle {
        width: parent.width
        height: Utils.getSizeWithScreenRatio(23)
        color: DefaultStyle.main2_200

        // The tinted picture itself: the icon never changes while shown, and needs no shared image's hand-over
        // from one source to the next.
        Image {
            readonly property color _tint: DefaultStyle.main2_600

            anchors.centerIn: parent
            width: Utils.getSizeWithScreenRatio(14)
            height: Utils.getSizeWithScreenRatio(14)
            sourceSize.width: Math.floor(width)
            sourceSize.height: Math.floor(height)
            source: Utils.tintedImageSource(mainItem.tile.imageSource, _tint, Image.PreserveAspectFit)
            fillMode: Image.PreserveAspectFit
        }
    }

    Item {
        id: content

        // The dial, the veil and the download mark are made only while they show: most tiles of a conversation
        // never move nor are pointed at, and the dial draws into a layer of its own.
        readonly property bool _ringShown: mainItem.tile._showProgress
        readonly property bool _markShown: mainItem.tile.pointed && mainItem.tile.contentGui !== null && !mainItem.tile.contentGui.core.wasDownloaded
        property Item _ring: null
        property Item _mark: null

        function _made(part, shown, file) {
            if (shown === (part !== null))
                return part;
            if (part) {
                part.parent = null;
                part.destroy();
                return null;
            }
            return ChatParts.make(file, content, {
                    "tile": mainItem.tile
                });
        }
        function _showParts() {
            _ring = _made(_ring, _ringShown, "FileViewProgressRing.qml");
            _mark = _made(_mark, _markShown, "FileViewDownloadMark.qml");
        }

        x: Utils.getSizeWithScreenRatio(4)
        y: Utils.getSizeWithScreenRatio(23)
        width: Math.max(0, parent.width - 2 * Utils.getSizeWithScreenRatio(4))
        height: Math.max(0, parent.height - Utils.getSizeWithScreenRatio(23) - Utils.getSizeWithScreenRatio(4))

        // A view made in place of another under the pointer or during a transfer shows its parts at once.
        Component.onCompleted: _showParts()
        on_RingShownChanged: _showParts()
        on_MarkShownChanged: _showParts()

        // Plain texts in the program's text style: the program's text measures its line for its width, which
        // the anchors and the size's own width make moot here.
        QtQuick.Text {
            objectName: "fileName"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: mainItem.tile.name
            color: DefaultStyle.main2_600
            textFormat: Text.PlainText
            font.family: DefaultStyle.defaultFont
            font.pixelSize: Typography.f1.pixelSize
            font.weight: Typography.f1l.weight
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            visible: !mainItem.tile._showProgress
        }
        QtQuick.Text {
            objectName: "fileSizeText"
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            text: Utils.formatSize(mainItem.tile.fileSize)
            color: DefaultStyle.main2_600
            textFormat: Text.PlainText
            font.family: DefaultStyle.defaultFont
            font.pixelSize: Typography.f1l.pixelSize
            font.weight: Typography.f1l.weight
            visible: !mainItem.tile._showProgress
        }
    }
}
