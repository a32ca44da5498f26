import QtQuick
import QtQuick.Layouts
import Parlovox
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils

// The contents of one message, sorted by kind into a column: voice recordings, meeting invitations, then the files
// (one picture, animation or video alone, or else the grid of the files), then the texts. A message's contents
// never change: the column makes the views of its message once, and nothing for a kind the message lacks; most
// messages hold a text alone.
ColumnLayout {
    id: mainItem

    property ChatMessageGui chatMessageGui: null
    property ChatGui chatGui: null
    property string searchedTextPart: ""
    property int maxWidth: 0
    property string selectedText: ""
    readonly property ChatMessageContentProxy filescontentProxy: _files ? _files.filescontentProxy : null
    readonly property ChatMessageContentGui singleFileGui: _files ? _files.singleFileGui : null
    property Item _files: null
    // The views made, in their order down the column: a layout places its children in the order they came.
    property var _views: []
    property var _voiceViews: []
    property var _textViews: []

    // A mouse event passed on from the invitation cards, which take every button.
    signal mouseEvent(var event)
    signal endOfVoiceRecordingReached
    signal requestAutoPlayVoiceRecording

    function _clear() {
        for (const view of _views) {
            view.parent = null;
            view.destroy();
        }
        _files = null;
        _views = [];
        _voiceViews = [];
        _textViews = [];
    }

    function _add(file, properties) {
        const view = ChatParts.make(file, mainItem, properties);
        _views.push(view);
        return view;
    }

    function _build() {
        _clear();
        if (!chatMessageGui)
            return;
        const core = chatMessageGui.core;
        if (core.isVoiceRecording) {
            for (const content of core.getContentsOfKind(ChatMessageContentProxy.FilterContentType.Voice)) {
                const voice = _add("ChatAudioContent.qml", {
                        "width": Utils.getSizeWithScreenRatio(269),
                        "height": Utils.getSizeWithScreenRatio(48),
                        "chatMessageContentGui": content
                    });
                voice.Layout.preferredWidth = voice.width;
                voice.Layout.preferredHeight = voice.height;
                voice.endOfFileReached.connect(mainItem.endOfVoiceRecordingReached);
                _voiceViews.push(voice);
            }
        }
        if (core.isCalendarInvite) {
            // An invitation the engine could not read has no meeting and shows nothing.
            for (const content of core.getContentsOfKind(ChatMessageContentProxy.FilterContentType.Conference)) {
                if (content.core.conferenceInfo === null)
                    continue;
                const card = _add("ChatMessageInvitationBubble.qml", {
                        "conferenceInfoGui": content.core.conferenceInfo
                    });
                card.Layout.preferredWidth = Utils.getSizeWithScreenRatio(490);
                card.mouseEvent.connect(mainItem.mouseEvent);
            }
        }
        if (core.hasFileContent) {
            _files = _add("ChatMessageFiles.qml", {
                    "chatMessageGui": chatMessageGui
                });
            _files.Layout.fillWidth = true;
            _files.maxWidth = Qt.binding(() => mainItem.maxWidth);
        }
        const textViews = [];
        if (core.hasTextContent) {
            for (const content of core.getContentsOfKind(ChatMessageContentProxy.FilterContentType.Text)) {
                const text = _add("ChatTextContent.qml", {
                        "contentGui": content,
                        "chatGui": chatGui,
                        "searchedTextPart": searchedTextPart
                    });
                text.Layout.fillWidth = true;
                text.lastTextSelectedChanged.connect(() => mainItem.selectedText = text.selectedText);
                textViews.push(text);
            }
        }
        _textViews = textViews;
    }

    spacing: Utils.getSizeWithScreenRatio(5)

    // Made as the message is given, before the column is complete: a layout tells its size from the children it
    // completes with, and one given children later tells it only at the next frame, with the list laid out anew.
    onChatMessageGuiChanged: _build()
    onChatGuiChanged: {
        for (const text of _textViews)
            text.chatGui = chatGui;
    }
    onSearchedTextPartChanged: {
        for (const text of _textViews)
            text.searchedTextPart = searchedTextPart;
    }
    onRequestAutoPlayVoiceRecording: {
        for (const voice of _voiceViews)
            voice.requestPlaying();
    }
}
