import QtQuick
import QtQuick as Quick
import Parlovox
import UtilsCpp

// One message of a conversation: the sender's name, forward and reply headers, the avatar, the bubble with the
// contents, time, delivery state and reactions, and the actions beside it. Received messages keep to the left,
// sent ones to the right; every request goes out as a signal or to the message core. A plain item that follows the
// pointer over its whole line for the actions row and takes the right clicks on the bubble for its menu: a control's
// paddings, insets and sizing bindings, and a mouse area of the bubble's own, weighed on each of hundreds of bubbles.
MouseArea {
    id: mainItem

    property ChatMessageGui chatMessage: null
    // Handed to the content column as they are: its own properties, rather than a binding each on it.
    property alias chat: chatBubbleContent.chatGui
    property alias searchedTextPart: chatBubbleContent.searchedTextPart
    property color backgroundColor
    property bool isFirstMessage: false
    property real maxWidth: parent ? parent.width : ChatBubbleStyle.fallbackMaxWidth

    property string ownReaction: chatMessage ? chatMessage.core.ownReaction : ""
    // What a message tells of itself never changes: read once as it is given, rather than kept by a binding each.
    property string fromAddress: ""
    property bool isRemoteMessage: false
    property bool isFromChatGroup: false
    property bool isReply: false
    property bool isForward: false
    property string replyText: ""
    property int msgState: chatMessage ? chatMessage.core.messageState : ParlovoxEnums.ChatMessageState.StateIdle
    readonly property alias hovered: mainItem.containsMouse
    readonly property real leftPadding: isRemoteMessage ? ChatBubbleStyle.spacing : 0

    // The name, the headers and the bubble begin at one distance from the left edge in a group conversation, past
    // the avatar; a sent bubble keeps the gap without an avatar from the right edge.
    readonly property real _headerIndent: isFromChatGroup ? ChatBubbleStyle.groupGap + _avatarSize : 0
    // The avatar's side, 0 without one: it is square, and shows or not for the whole life of the message.
    property real _avatarSize: 0
    // The sender's name shows over the first of a run of received messages in a group conversation.
    readonly property bool _showsName: _showsAvatar && !isReply && isFirstMessage
    // Made the first time the search lands on the message: a loader for it weighed on every bubble.
    property Item _highlight: null
    readonly property bool _inProgress: msgState === ParlovoxEnums.ChatMessageState.StateIdle || msgState === ParlovoxEnums.ChatMessageState.StateInProgress || msgState === ParlovoxEnums.ChatMessageState.StateFileTransferInProgress
    // The parts that only some bubbles show, each made the first time it shows and then kept: an inactive loader
    // for each weighed on every bubble. Each made part hides itself again when it no longer applies.
    property bool _showsAvatar: false
    property bool _showsHeaderRows: false
    property bool _isEphemeral: false
    readonly property bool _hasReactions: !!chatMessage && chatMessage.core.reactionsSingleton.length > 0
    property Item _nameRow: null
    property Item _headerRows: null
    property Item _avatar: null
    property Item _squareCorner: null
    property Item _ephemeralMark: null
    property Item _stateIcon: null
    property Item _reactions: null
    property Item _busyMark: null
    property Loader _actions: null
    property bool _passesVoiceEnd: false
    property bool _passesMouseEvents: false
    property bool _requestPartsMade: false
    readonly property alias _chatBubble: chatBubble
    readonly property alias _bubbleContainer: bubbleContainer
    readonly property alias _selectedText: chatBubbleContent.selectedText
    // The bubble's row: the avatar, the bubble and the actions, centred on it. The row's place is the bubble
    // container's, placed in the root: a holder for the row was one more item in every bubble.
    readonly property real _rowHeight: Math.max(bubbleContainer.height, _avatarSize)
    readonly property real _nameHeight: _nameRow && _nameRow.visible ? _nameRow.height + ChatBubbleStyle.spacing : 0
    // Which of the parts that come and go in a message's life apply, as one number: a change of it makes those not
    // yet made.
    readonly property int _partsShown: (isFirstMessage ? 1 : 0) | (_hasReactions ? 2 : 0) | (_inProgress ? 4 : 0)

    signal messageDeletionRequested
    signal showReactionsForMessageRequested
    signal showImdnStatusForMessageRequested
    signal replyToMessageRequested
    signal forwardMessageRequested
    signal endOfVoiceRecordingReached
    // Told once, as the first part that can make a request is made (the actions, the reactions strip) or a voice
    // recording first ends: a user connects its handlers of the requests then, rather than keeping one each in every
    // bubble.
    signal requestPartsMade

    // Starts the message's voice recording.
    function requestAutoPlayVoiceRecording(): void {
        chatBubbleContent.requestAutoPlayVoiceRecording();
    }

    function requestHighlight() {
        if (!_highlight)
            _highlight = _make("ChatMessageHighlight.qml", chatBubble);
        (_highlight as ChatMessageHighlight).light();
    }

    // The top of an item of that height centred in a footer of that height, at the whole pixel anchors would take:
    // an anchors object weighed on each footer's text and icon.
    function _centredY(footerHeight: real, height: real): real {
        const half = h => Math.trunc(h) % 2 ? (h + 1) / 2 : h / 2;
        return half(footerHeight) - half(height);
    }

    function _make(file: string, parent: Item): Item {
        return ChatParts.make("Bubble/" + file, parent, {
            message: mainItem
        }) as Item;
    }

    function _readMessage() {
        const core = chatMessage ? chatMessage.core : null;
        fromAddress = core ? core.fromAddress : "";
        isRemoteMessage = !!core && core.isRemoteMessage;
        isFromChatGroup = !!core && core.isFromChatGroup;
        isReply = !!core && core.isReply;
        isForward = !!core && core.isForward;
        replyText = core ? core.replyText : "";
        _isEphemeral = !!core && core.isEphemeral;
        _showsAvatar = isFromChatGroup && isRemoteMessage;
        _showsHeaderRows = isForward || isReply;
        _passContentSignals(core);
        _makeParts();
        _avatarSize = _showsAvatar ? _avatar.width : 0;
    }

    // Only a voice message's contents tell the end of a recording, and only an invitation's pass clicks on: their
    // signals are taken from those alone, once, rather than by a handler in every bubble.
    function _passContentSignals(core) {
        if (core && core.isVoiceRecording && !_passesVoiceEnd) {
            _passesVoiceEnd = true;
            chatBubbleContent.endOfVoiceRecordingReached.connect(mainItem._passVoiceEnd);
        }
        if (core && core.isCalendarInvite && !_passesMouseEvents) {
            _passesMouseEvents = true;
            chatBubbleContent.mouseEvent.connect(mainItem.handleDefaultMouseEvent);
        }
    }

    function _makeParts(): void {
        if (_showsName && !_nameRow)
            _nameRow = _make("ChatMessageNameRow.qml", mainItem);
        if (_showsHeaderRows && !_headerRows)
            _headerRows = _make("ChatMessageHeaderRows.qml", mainItem);
        if (_showsAvatar && !_avatar)
            _avatar = _make("ChatMessageAvatar.qml", mainItem);
        if (isFirstMessage && !_squareCorner)
            _squareCorner = _make("ChatMessageSquareCorner.qml", chatBubble);
        if (_isEphemeral && !_ephemeralMark)
            _ephemeralMark = _make("ChatMessageEphemeralMark.qml", footer);
        if (!isRemoteMessage && !_stateIcon)
            _stateIcon = _make("ChatMessageStateIcon.qml", footer);
        if (!isRemoteMessage && _inProgress && !_busyMark)
            _busyMark = _make("ChatMessageBusyMark.qml", _stateIcon);
        if (_hasReactions && !_reactions) {
            _tellRequestPartsMade();
            _reactions = _make("ChatMessageReactions.qml", bubbleContainer);
        }
    }

    // The user hears of the end of a recording once it is told the requests can come: most recordings never end.
    function _passVoiceEnd(): void {
        _tellRequestPartsMade();
        endOfVoiceRecordingReached();
    }

    function _tellRequestPartsMade(): void {
        if (_requestPartsMade)
            return;
        _requestPartsMade = true;
        requestPartsMade();
    }

    function _makeActions(): void {
        if (_actions)
            return;
        _tellRequestPartsMade();
        // The row's file is read at once: a loader still reading it when a right click wants the menu at once would
        // read it again and lose the bubble it was handed.
        ChatParts.component("Bubble/ChatMessageActions.qml");
        _actions = _make("ChatMessageActionsLoader.qml", mainItem) as Loader;
    }

    function handleDefaultMouseEvent(event) {
        if (event.button === Qt.RightButton) {
            // The menu opens at once: a load begun by hovering is finished now.
            _makeActions();
            _actions.asynchronous = false;
            _actions.item.optionsMenu.open();
        }
    }

    // The same toggle for the quick bar and the picker: the own reaction again withdraws it.
    function _toggleReaction(emoji: string): void {
        if (!chatMessage || emoji === "")
            return;
        if (ownReaction === emoji)
            chatMessage.core.lRemoveReaction();
        else
            chatMessage.core.lSendReaction(emoji);
    }

    function _copy(): void {
        const text = chatBubbleContent.selectedText !== "" ? chatBubbleContent.selectedText : chatMessage ? chatMessage.core.text : "";
        if (UtilsCpp.copyToClipboard(text))
            UtilsCpp.showInformationPopup(qsTr("chat_message_copied_to_clipboard_title"), qsTr("chat_message_copied_to_clipboard_toast"));
    }

    onChatMessageChanged: _readMessage()
    // Also as the bubble is made: without a message yet it is a sent one on its way, so the number is not 0.
    on_PartsShownChanged: _makeParts()
    onHoveredChanged: {
        if (hovered)
            _makeActions();
    }

    // Bindings rather than layouts or positioners: a conversation makes hundreds of these, and a layout's
    // attached objects and engine weigh on each. Hidden rows take no room, as in a layout. The rows over the bubble
    // are placed by hand: they are made after it, and a column would put them under it.
    implicitHeight: bubbleContainer.y + _rowHeight
    hoverEnabled: true
    acceptedButtons: Qt.NoButton

    // The avatar, the bubble and the actions keep to the sender's side: left for a received message, right for a
    // sent one, in that order from that side.
    Item {
        id: bubbleContainer

        objectName: "bubbleContainer"
        // Whole pixels, as a row layout places its cells. The strip of reactions may reach past the bubble's
        // side and bottom; its place is known, so the span is worked out rather than read from the children.
        readonly property Item _strip: mainItem._reactions && mainItem._reactions.visible ? mainItem._reactions : null

        width: Math.round(_strip ? Math.max(chatBubble.width, _strip.x + _strip.width) - Math.min(0, _strip.x) : chatBubble.width)
        height: Math.round(_strip ? Math.max(chatBubble.height, _strip.y + _strip.height) : chatBubble.height)
        x: mainItem.isRemoteMessage ? mainItem.leftPadding + mainItem._headerIndent : mainItem.width - mainItem._headerIndent - width
        y: mainItem._nameHeight + (mainItem._headerRows && mainItem._headerRows.visible ? mainItem._headerRows.height + ChatBubbleStyle.spacing : 0)

        // The bubble is its own background: a holder under the fill was one more item and node in each bubble.
        RoundedFill {
            id: chatBubble

            readonly property real maxWidth: mainItem.maxWidth - (mainItem._avatar ? mainItem._avatar.implicitWidth : 0)

            objectName: "chatBubble"
            // The footer counts: a short text's bubble is at least as wide as its time and state.
            implicitWidth: Math.max(chatBubbleContent.implicitWidth, footer.implicitWidth) + 2 * ChatBubbleStyle.padding
            width: Math.min(implicitWidth, maxWidth)
            height: footer.y + footer.height + ChatBubbleStyle.bottomPadding
            color: mainItem.backgroundColor
            radius: ChatBubbleStyle.radius

            // A right click anywhere on the bubble, paddings included; the contents over it hand theirs on.
            MouseArea {
                id: defaultMouseArea

                objectName: "defaultMouseArea"
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                onClicked: mouse => mainItem.handleDefaultMouseEvent(mouse)
            }
        }

        // The contents over the footer, placed by hand on the bubble as a column would. Empty contents take no room.
        // Beside the bubble rather than in it, so that the square corner and the highlight made later into it lie
        // under them: a z of their own on the contents and the footer weighed on each bubble.
        ChatMessageContent {
            id: chatBubbleContent

            objectName: "chatBubbleContent"
            x: ChatBubbleStyle.padding
            y: ChatBubbleStyle.topPadding
            width: chatBubble.width - 2 * ChatBubbleStyle.padding
            chatMessageGui: mainItem.chatMessage
            maxWidth: Math.trunc(mainItem.maxWidth)
            textWidth: Math.max(0, chatBubble.maxWidth - 2 * ChatBubbleStyle.padding)
        }

        // At the sender's side of the bubble: the countdown, then the time and the state, mirrored for
        // a received message, placed by hand from sizes known here rather than by two rows. The gap
        // towards the countdown stays without it.
        Item {
            id: footer

            readonly property real _countdownWidth: mainItem._ephemeralMark && mainItem._ephemeralMark.visible ? mainItem._ephemeralMark.width : 0
            readonly property real _timeX: mainItem.isRemoteMessage ? 0 : _countdownWidth + ChatBubbleStyle.footerGap

            objectName: "footer"
            x: mainItem.isRemoteMessage ? ChatBubbleStyle.padding : chatBubble.width - ChatBubbleStyle.padding - width
            y: ChatBubbleStyle.topPadding + (chatBubbleContent.height > 0 ? chatBubbleContent.height + ChatBubbleStyle.spacing : 0)
            implicitWidth: mainItem.isRemoteMessage ? timeText.width + ChatBubbleStyle.footerGap + _countdownWidth : _timeX + timeText.width + ChatBubbleStyle.spacing + 14
            height: Math.max(timeText.height, mainItem.isRemoteMessage ? 0 : 14, _countdownWidth > 0 ? mainItem._ephemeralMark.height : 0)

            Quick.Text {
                id: timeText

                objectName: "timeText"
                x: footer._timeX
                // Whole pixels, so the icon after it is not blurred.
                width: Math.ceil(implicitWidth)
                y: mainItem._centredY(footer.height, height)
                color: DefaultStyle.main2_500_main
                text: mainItem.chatMessage ? UtilsCpp.formatDate(mainItem.chatMessage.core.timestamp, true, false, "dd/MM") : ""
                textFormat: Quick.Text.PlainText
                // The role's font whole: a binding for each of its parts weighed on every bubble.
                font: Typography.p3
            }
        }
    }
}
