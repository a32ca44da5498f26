import QtQuick
import QtQuick.Layouts
import UtilsCpp 1.0
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The contents of one message, sorted by kind into a column: voice recordings, meeting invitations, then one
// picture, animation or video alone, or else the grid of the files, then the texts.
ColumnLayout {
    id: mainItem

    property ChatMessageGui chatMessageGui: null
    property ChatGui chatGui: null
    property string searchedTextPart: ""
    property int maxWidth: 0
    property string selectedText: ""
    readonly property ChatMessageContentProxy filescontentProxy: filesProxy.item
    readonly property int _fileCount: filescontentProxy ? filescontentProxy.count : 0
    // Only while the message holds a single file is it a candidate for a view of its own.
    readonly property ChatMessageContentGui singleFileGui: _fileCount === 1
                                                           ? filescontentProxy.getChatMessageContentAtIndex(0) : null

    // A message's voice, invitation and text contents never change: they are listed once from its core, with no
    // model of their own. Each list is asked for only by a message that holds that kind: most hold a text alone.
    readonly property var _voices: chatMessageGui && chatMessageGui.core.isVoiceRecording ? chatMessageGui.core.getContentsOfKind(ChatMessageContentProxy.FilterContentType.Voice) : []
    readonly property var _conferences: chatMessageGui && chatMessageGui.core.isCalendarInvite ? chatMessageGui.core.getContentsOfKind(ChatMessageContentProxy.FilterContentType.Conference) : []
    readonly property var _texts: chatMessageGui && chatMessageGui.core.hasTextContent ? chatMessageGui.core.getContentsOfKind(ChatMessageContentProxy.FilterContentType.Text) : []

    // A mouse event passed on from the invitation cards, which take every button.
    signal mouseEvent(var event)
    signal endOfVoiceRecordingReached
    signal requestAutoPlayVoiceRecording

    spacing: Utils.getSizeWithScreenRatio(5)

    // The files keep a proxy: a file's kind follows its transfer. It is made only for a message with files.
    Loader {
        id: filesProxy

        active: !!mainItem.chatMessageGui && mainItem.chatMessageGui.core.hasFileContent
        visible: false

        sourceComponent: ChatMessageContentProxy {
            filterType: ChatMessageContentProxy.FilterContentType.File
            chatMessageGui: mainItem.chatMessageGui
        }
    }

    // A repeater carries a delegate model even while empty: the lists of voices and invitations are made only for a
    // message that holds some.
    Loader {
        active: mainItem._voices.length > 0
        visible: active

        sourceComponent: ColumnLayout {
            spacing: mainItem.spacing

            Repeater {
                id: messagesVoicesList

                objectName: "messagesVoicesList"

                model: mainItem._voices
                delegate: ChatAudioContent {
                    id: audioContent

                    required property var modelData

                    width: Utils.getSizeWithScreenRatio(269)
                    height: Utils.getSizeWithScreenRatio(48)
                    Layout.preferredWidth: width
                    Layout.preferredHeight: height
                    chatMessageContentGui: modelData
                    onEndOfFileReached: mainItem.endOfVoiceRecordingReached()

                    Connections {
                        target: mainItem
                        function onRequestAutoPlayVoiceRecording() {
                            audioContent.requestPlaying();
                        }
                    }
                }
            }
        }
    }

    Loader {
        active: mainItem._conferences.length > 0
        // An invitation the engine could not read shows nothing, and takes no room.
        visible: active && mainItem._conferences.some(content => content.core.conferenceInfo !== null)

        sourceComponent: ColumnLayout {
            spacing: mainItem.spacing

            Repeater {
                id: conferenceList

                objectName: "conferenceList"

                model: mainItem._conferences
                delegate: ChatMessageInvitationBubble {
                    required property var modelData

                    // An invitation the engine could not read has no meeting and shows nothing.
                    visible: conferenceInfoGui !== null
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(490)
                    conferenceInfoGui: modelData.core.conferenceInfo
                    onMouseEvent: event => mainItem.mouseEvent(event)
                }
            }
        }
    }

    // A message with one file shows at most one large view, made only for the kind of that file: a picture, an
    // animation or a video. Any other file, or a picture that cannot be read, shows as a tile of the grid below.
    Loader {
        id: singleFileViews

        readonly property bool anyShown: item !== null && item.shown
        readonly property string _path: mainItem.singleFileGui ? mainItem.singleFileGui.core.filePath : ""

        visible: anyShown
        Layout.fillWidth: true
        Layout.preferredHeight: item ? item.layoutHeight : 0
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

    // Made only for a message whose files show as tiles. A grid nested in this column and shown only later kept the
    // height it had while hidden, and the tiles covered the text below them.
    Loader {
        active: mainItem._fileCount > 0 && !singleFileViews.anyShown
        visible: active
        Layout.fillWidth: true
        Layout.fillHeight: true

        sourceComponent: ChatFilesGridLayout {
            objectName: "messageFilesList"
            maxWidth: Utils.getSizeWithScreenRatio(345)
            proxyModel: mainItem.filescontentProxy
        }
    }

    Repeater {
        id: messagesTextsList

        objectName: "messagesTextsList"

        model: mainItem._texts
        delegate: ChatTextContent {
            required property var modelData

            Layout.fillWidth: true
            horizontalAlignment: TextEdit.AlignLeft
            contentGui: modelData
            chatGui: mainItem.chatGui
            searchedTextPart: mainItem.searchedTextPart
            onLastTextSelectedChanged: mainItem.selectedText = selectedText
        }
    }
}
