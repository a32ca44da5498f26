import QtQuick
import QtQuick as QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp 1.0
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// One file of a message: its picture, its animation or its type icon with name and size, the transfer ring while
// it moves, and a press that cancels the transfer, downloads the file or opens it.
Item {
    id: mainItem

    property ChatMessageContentGui contentGui: null
    property string thumbnail: contentGui && contentGui.core.thumbnail.toString() !== "" ? contentGui.core.thumbnail.toString() : ""
    property string name: contentGui ? contentGui.core.name : ""
    property string filePath: contentGui ? contentGui.core.filePath : ""
    property bool wasDownloaded: contentGui ? contentGui.core.wasDownloaded : false
    // The file tests below read the disk once per change of their inputs, not when the file changes.
    property bool isAnimatedImage: contentGui !== null && wasDownloaded && UtilsCpp.isAnimatedImage(filePath)
    property bool haveThumbnail: contentGui !== null && UtilsCpp.canHaveThumbnail(filePath) && UtilsCpp.fileExists(filePath)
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

    Connections {
        target: mainItem.contentGui ? mainItem.contentGui.core : null
        enabled: mainItem.contentGui !== null

        function onMsgStateChanged(state) {
            mainItem.isTransferring = state === ParlovoxEnums.ChatMessageState.StateFileTransferInProgress
                    || state === ParlovoxEnums.ChatMessageState.StateInProgress;
        }
    }

    Loader {
        id: thumbnailProvider

        objectName: "thumbnailProvider"
        anchors.fill: parent
        sourceComponent: !mainItem.contentGui ? null : mainItem.isAnimatedImage ? animatedImage : mainItem.haveThumbnail ? thumbnailImage : mainItem.showAsSquare ? defaultSquareView : defaultView

        PointingHandMouseArea {
            id: mouseArea

            objectName: "fileMouseArea"
            // Above the loaded view, which is made after this area.
            z: 1
            anchors.fill: thumbnailProvider.item
            enabled: thumbnailProvider.item !== null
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

    Component {
        id: thumbnailImage

        Item {
            objectName: "thumbnailImage"

            Image {
                id: errorImage

                objectName: "errorImage"
                anchors.fill: parent
                z: image.z + 1
                source: AppIcons.fileImage
                fillMode: Image.PreserveAspectFit
                sourceSize.width: mainItem.width
                sourceSize.height: mainItem.height
                // A video has no picture of its own: its plate stands for it.
                visible: !mainItem.isVideo && (image.status === Image.Error || image.status === Image.Null)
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
                source: mainItem.thumbnail
                sourceSize.width: mainItem.width
                sourceSize.height: mainItem.height
                autoTransform: true
                mipmap: false
                fillMode: mainItem.thumbnailFillMode
                visible: mainItem.isImage && status !== Image.Loading
            }
            Rectangle {
                objectName: "videoPlate"
                anchors.fill: parent
                color: DefaultStyle.grey_1000
                visible: mainItem.isVideo

                EffectImage {
                    anchors.centerIn: parent
                    width: Utils.getSizeWithScreenRatio(24)
                    height: Utils.getSizeWithScreenRatio(24)
                    imageSource: AppIcons.playFill
                    colorizationColor: DefaultStyle.main2_0
                }
            }
        }
    }

    Component {
        id: animatedImage

        AnimatedImage {
            id: animation

            objectName: "animatedImage"
            source: UtilsCpp.getLocalFileUrl(mainItem.filePath)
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
                sourceSize.width: mainItem.width
                sourceSize.height: mainItem.height
                // Frames over the limit leave the animation ready with no frame.
                visible: animation.status === Image.Error || (animation.status === Image.Ready && (animation.sourceSize.width <= 0 || animation.sourceSize.height <= 0))
            }
        }
    }

    // The tile of most documents in a conversation: plain items laid out as a padded control would place its
    // background and content, without the control's fonts, palette and padding machinery.
    Component {
        id: defaultSquareView

        Item {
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
                        source: Utils.tintedImageSource(mainItem.imageSource, _tint, Image.PreserveAspectFit)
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
                    text: mainItem.name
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
                    visible: !mainItem._showProgress
                }
                QtQuick.Text {
                    objectName: "fileSizeText"
                    anchors.bottom: parent.bottom
                    anchors.right: parent.right
                    text: Utils.formatSize(mainItem.fileSize)
                    color: DefaultStyle.main2_600
                    textFormat: Text.PlainText
                    font.family: DefaultStyle.defaultFont
                    font.pixelSize: Typography.f1l.pixelSize
                    font.weight: Typography.f1l.weight
                    visible: !mainItem._showProgress
                }
                // The dial, the veil and the download mark are made only while they show: most tiles of a
                // conversation never move nor are pointed at, and the dial draws into a layer of its own.
                Loader {
                    anchors.centerIn: parent
                    active: mainItem._showProgress

                    sourceComponent: RoundProgressBar {
                        objectName: "progressBar"
                        to: 100
                        value: mainItem._progress
                    }
                }
                Loader {
                    anchors.fill: parent
                    active: mouseArea.containsMouse && mainItem.contentGui !== null && !mainItem.contentGui.core.wasDownloaded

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
    }

    Component {
        id: defaultView

        Control.Control {
            objectName: "defaultView"
            rightPadding: Utils.getSizeWithScreenRatio(17)

            background: Rectangle {
                width: mainItem.width
                height: mainItem.height
                color: DefaultStyle.grey_100
                radius: Utils.getSizeWithScreenRatio(10)
            }

            contentItem: RowLayout {
                spacing: Utils.getSizeWithScreenRatio(16)

                Rectangle {
                    color: DefaultStyle.main2_200
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(58)
                    Layout.fillHeight: true
                    radius: Utils.getSizeWithScreenRatio(10)

                    // Square corners on the side that meets the text.
                    Rectangle {
                        anchors.right: parent.right
                        width: parent.width / 2
                        height: parent.height
                        color: DefaultStyle.main2_200
                    }
                    EffectImage {
                        anchors.centerIn: parent
                        width: Utils.getSizeWithScreenRatio(22)
                        height: Utils.getSizeWithScreenRatio(22)
                        imageSource: mainItem.imageSource
                        colorizationColor: DefaultStyle.main2_600
                    }
                }
                ColumnLayout {
                    spacing: Utils.getSizeWithScreenRatio(1)
                    Layout.fillWidth: true

                    Text {
                        objectName: "fileName"
                        Layout.fillWidth: true
                        text: mainItem.name
                        font.pixelSize: Typography.p2.pixelSize
                        font.weight: Typography.p2.weight
                    }
                    Text {
                        objectName: "fileSizeText"
                        Layout.fillWidth: true
                        text: String(mainItem.fileSize)
                        font.pixelSize: Typography.p4.pixelSize
                        font.weight: Typography.p4.weight
                    }
                }
            }
        }
    }
}
