import QtQuick
import QtQuick as QtQuick
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The tile of most documents in a conversation: plain items laid out as a padded control would place its
// background and content, without the control's fonts, palette and padding machinery.
Item {
    id: mainItem

    // The tile this view shows the file of.
    required property FileView tile

    objectName: "defaultSquareView"

    Rectangle {
        anchors.fill: parent
        color: FileViewStyle.extension.background.color
        radius: FileViewStyle.extension.radius

        Rectangle {
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            height: Utils.getSizeWithScreenRatio(23)
            color: DefaultStyle.main2_200

            // The tinted picture itself: the icon never changes while shown, and needs no shared image's
            // hand-over from one source to the next.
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
    }

    Item {
        x: Utils.getSizeWithScreenRatio(4)
        y: Utils.getSizeWithScreenRatio(23)
        width: Math.max(0, parent.width - 2 * Utils.getSizeWithScreenRatio(4))
        height: Math.max(0, parent.height - Utils.getSizeWithScreenRatio(23) - Utils.getSizeWithScreenRatio(4))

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
        // The dial, the veil and the download mark are made only while they show: most tiles of a
        // conversation never move nor are pointed at, and the dial draws into a layer of its own.
        Loader {
            anchors.centerIn: parent
            active: mainItem.tile._showProgress

            sourceComponent: RoundProgressBar {
                objectName: "progressBar"
                to: 100
                value: mainItem.tile._progress
            }
        }
        Loader {
            anchors.fill: parent
            active: mainItem.tile.pointed && mainItem.tile.contentGui !== null && !mainItem.tile.contentGui.core.wasDownloaded

            sourceComponent: Item {
                Rectangle {
                    objectName: "hoverVeil"
                    anchors.fill: parent
                    color: DefaultStyle.grey_0
                    opacity: 0.5
                }
                EffectImage {
                    objectName: "downloadMark"
                    anchors.centerIn: parent
                    width: Utils.getSizeWithScreenRatio(24)
                    height: Utils.getSizeWithScreenRatio(24)
                    imageSource: AppIcons.download
                    colorizationColor: DefaultStyle.main2_600
                }
            }
        }
    }
}

