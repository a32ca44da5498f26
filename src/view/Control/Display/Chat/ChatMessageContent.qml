import QtQuick
import Parlovox

// The contents of one message, sorted by kind into a column: voice recordings, meeting invitations, then the files
// (one picture, animation or video alone, or else the grid of the files), then the texts. A message's contents
// never change: the column makes the views of its message once, and nothing for a kind the message lacks; most
// messages hold a text alone. Placed by hand as a column layout would place them, each time a view tells that its
// size or its showing changed: a layout and its attached objects weighed on every bubble, and a binding over the
// list of views now and then missed a view's new height, a downloaded picture's, which then covered the text.
Item {
    id: mainItem

    property ChatMessageGui chatMessageGui: null
    property ChatGui chatGui: null
    property string searchedTextPart: ""
    property int maxWidth: 0
    // The widest the column may grow to, at which its texts are laid out: a text laid out again at each width the
    // column passed through as it settled shaped its characters anew, and the font engine decodes an emoji's colour
    // picture at each shaping.
    property real textWidth: 0
    property string selectedText: ""
    // The files view's, bound only while there is one: a binding each weighed on every message without files.
    property ChatMessageContentProxy filescontentProxy: null
    property ChatMessageContentGui singleFileGui: null
    property Item _files: null
    // Whether the file view shows, as it last did while the column was shown: a view hides with its hidden column,
    // and would then take no room.
    property bool _filesShown: false
    // The views made, in their order down the column, and the width each asks for, -1 for the column's.
    property var _views: []
    property var _widths: []

    // A mouse event passed on from the invitation cards, which take every button.
    signal mouseEvent(var event)
    signal endOfVoiceRecordingReached
    // Told by the views; a handler, unlike a function, is not run once the column is being let go of.
    signal _resized

    // Starts every voice recording of the column.
    function requestAutoPlayVoiceRecording() {
        for (const voice of _views.filter(view => view instanceof ChatAudioContent))
            voice.requestPlaying();
    }

    function _clear() {
        for (const view of _views) {
            view.parent = null;
            view.destroy();
        }
        if (_files)
            mainItem.visibleChanged.disconnect(mainItem._noteFiles);
        _files = null;
        filescontentProxy = null;
        singleFileGui = null;
        _filesShown = false;
        _views = [];
        _widths = [];
        _place();
    }

    // Under the views before it, as wide as it asks within the column, or as the column.
    function _add(file, properties, width) {
        const view = ChatParts.make(file, mainItem, properties);
        view.width = width < 0 ? Qt.binding(() => mainItem.width) : Qt.binding(() => Math.min(width, mainItem.width));
        _views.push(view);
        _widths.push(width);
        view.heightChanged.connect(mainItem._resized);
        if (width < 0)
            view.implicitWidthChanged.connect(mainItem._resized);
        return view;
    }

    function _takesRoom(view) {
        return view !== _files || _filesShown;
    }

    // Each view under each view before it that takes room, and the spacing after it; the column as high as the
    // views that take room, and as wide as the widest, in whole pixels as a layout tells its size.
    function _place(): void {
        let top = 0;
        let widest = 0;
        for (let i = 0; i < _views.length; ++i) {
            const view = _views[i];
            view.y = top;
            if (!_takesRoom(view))
                continue;
            top += view.height + ChatBubbleStyle.spacing;
            widest = Math.max(widest, _widths[i] < 0 ? view.implicitWidth : _widths[i]);
        }
        implicitWidth = Math.ceil(widest);
        implicitHeight = top > 0 ? Math.ceil(top - ChatBubbleStyle.spacing) : 0;
    }

    function _noteFiles() {
        if (_files && visible)
            _filesShown = _files.visible;
    }

    function _build() {
        _clear();
        if (!chatMessageGui)
            return;
        const core = chatMessageGui.core;
        if (core.isVoiceRecording) {
            for (const content of core.getContentsOfKind(ChatMessageContentProxy.FilterContentType.Voice)) {
                const voice = _add("ChatAudioContent.qml", {
                        "height": Utils.getSizeWithScreenRatio(48),
                        "chatMessageContentGui": content
                    }, Utils.getSizeWithScreenRatio(269));
                voice.endOfFileReached.connect(mainItem.endOfVoiceRecordingReached);
            }
        }
        if (core.isCalendarInvite) {
            // An invitation of ours the engine could not read has only an empty meeting and shows nothing; a received
            // one says that it was ignored.
            for (const content of core.getContentsOfKind(ChatMessageContentProxy.FilterContentType.Conference)) {
                if (!content.core.conferenceInfo.core.haveModel && !content.core.invitationIgnored)
                    continue;
                const card = _add("ChatMessageInvitationBubble.qml", {
                        "conferenceInfoGui": content.core.conferenceInfo,
                        "ignored": content.core.invitationIgnored
                    }, Utils.getSizeWithScreenRatio(490));
                card.mouseEvent.connect(mainItem.mouseEvent);
            }
        }
        if (core.hasFileContent) {
            _files = _add("ChatMessageFiles.qml", {
                    "chatMessageGui": chatMessageGui
                }, -1);
            _files.maxWidth = Qt.binding(() => mainItem.maxWidth);
            filescontentProxy = _files.filescontentProxy;
            singleFileGui = Qt.binding(() => mainItem._files ? mainItem._files.singleFileGui : null);
            _files.visibleChanged.connect(mainItem._noteFiles);
            mainItem.visibleChanged.connect(mainItem._noteFiles);
            _noteFiles();
        }
        if (core.hasTextContent) {
            // A meeting's text shows in its card, never as a text view.
            for (const content of core.getContentsOfKind(ChatMessageContentProxy.FilterContentType.Text)) {
                if (!content.core.isText || content.core.isCalendar)
                    continue;
                const text = _add("ChatTextContent.qml", {
                        "contentGui": content,
                        "chatGui": chatGui,
                        "searchedTextPart": searchedTextPart,
                        "layoutWidth": textWidth
                    }, -1);
                text.layoutWidth = Qt.binding(() => mainItem.textWidth);
                text.lastTextSelectedChanged.connect(() => mainItem.selectedText = text.selectedText);
            }
        }
        _place();
    }

    // Made as the message is given, before the column is complete, for its first frame to show it whole.
    onChatMessageGuiChanged: _build()
    on_FilesShownChanged: _place()
    on_Resized: _place()
    onChatGuiChanged: {
        for (const text of _views.filter(view => view instanceof ChatTextContent))
            text.chatGui = chatGui;
    }
    onSearchedTextPartChanged: {
        for (const text of _views.filter(view => view instanceof ChatTextContent))
            text.searchedTextPart = searchedTextPart;
    }
}
