import QtQuick
import QtQuick as Quick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import ConstantsCpp
import "qrc:/qt/qml/Parlovox/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Parlovox/view/Style/buttonStyle.js" as ButtonStyle

// One message of a conversation: the sender's name, forward and reply headers, the avatar, the bubble with the
// contents, time, delivery state and reactions, and the actions beside it. Received messages keep to the left,
// sent ones to the right; every request goes out as a signal or to the message core.
Control.Control {
    id: mainItem

    property ChatMessageGui chatMessage: null
    property ChatGui chat: null
    property color backgroundColor
    property bool isFirstMessage: false
    property string searchedTextPart: ""
    property real maxWidth: parent ? parent.width : Utils.getSizeWithScreenRatio(300)

    property string ownReaction: chatMessage ? chatMessage.core.ownReaction : ""
    property string fromAddress: chatMessage ? chatMessage.core.fromAddress : ""
    property bool isRemoteMessage: chatMessage ? chatMessage.core.isRemoteMessage : false
    property bool isFromChatGroup: chatMessage ? chatMessage.core.isFromChatGroup : false
    property bool isReply: chatMessage ? chatMessage.core.isReply : false
    property bool isForward: chatMessage ? chatMessage.core.isForward : false
    property string replyText: chatMessage ? chatMessage.core.replyText : ""
    property var msgState: chatMessage ? chatMessage.core.messageState : ParlovoxEnums.ChatMessageState.StateIdle

    // The name, the headers and the bubble begin at one distance from the left edge in a group conversation.
    readonly property real _headerIndent: isFromChatGroup ? Utils.getSizeWithScreenRatio(9) + _avatarWidth : 0
    readonly property real _avatarWidth: _avatar && _avatar.visible ? _avatar.width : 0
    // The sender's name shows over the first of a run of received messages in a group conversation.
    readonly property bool _showsName: isFromChatGroup && isRemoteMessage && isFirstMessage && !isReply
    // Made the first time the search lands on the message: a loader for it weighed on every bubble.
    property Item _highlight: null
    readonly property bool _inProgress: msgState === ParlovoxEnums.ChatMessageState.StateIdle || msgState === ParlovoxEnums.ChatMessageState.StateInProgress || msgState === ParlovoxEnums.ChatMessageState.StateFileTransferInProgress
    // The parts that only some bubbles show, each made the first time it shows and then kept: an inactive loader
    // for each weighed on every bubble. Each made part hides itself again when it no longer applies.
    readonly property bool _showsAvatar: isFromChatGroup && isRemoteMessage
    readonly property bool _showsHeaderRows: isForward || isReply
    readonly property bool _isEphemeral: !!(chatMessage && chatMessage.core.isEphemeral)
    readonly property bool _hasReactions: !!chatMessage && chatMessage.core.reactionsSingleton.length > 0
    property Item _nameRow: null
    property Item _headerRows: null
    property Item _avatar: null
    property Item _squareCorner: null
    property Item _ephemeralMark: null
    property Item _stateIcon: null
    property Item _reactions: null
    readonly property real _rowSpacing: Utils.getSizeWithScreenRatio(5)
    readonly property real _nameHeight: _nameRow && _nameRow.visible ? _nameRow.height + _rowSpacing : 0
    readonly property real _headerHeight: _headerRows && _headerRows.visible ? _headerRows.height + _rowSpacing : 0
    // Which parts apply, as one number: a change of it makes those not yet made.
    readonly property int _partsShown: (_showsName ? 1 : 0) | (_showsHeaderRows ? 2 : 0) | (_showsAvatar ? 4 : 0) | (isFirstMessage ? 8 : 0) | (_isEphemeral ? 16 : 0) | (isRemoteMessage ? 0 : 32) | (_hasReactions ? 64 : 0)

    signal messageDeletionRequested
    signal showReactionsForMessageRequested
    signal showImdnStatusForMessageRequested
    signal replyToMessageRequested
    signal forwardMessageRequested
    signal endOfVoiceRecordingReached
    signal requestAutoPlayVoiceRecording

    function requestHighlight() {
        if (!_highlight)
            _highlight = highlightComponent.createObject(bubbleBackground);
        _highlight.light();
    }

    // Through an incubator, which lets go of what it made the object with once done: an object made by createObject
    // while its bubble is being made leaves that behind in its component, over a hundred KiB each.
    function _make(component, parent) {
        const incubator = component.incubateObject(parent, {}, Qt.Synchronous);
        incubator.forceCompletion();
        return incubator.object;
    }

    function _makeParts() {
        if (_showsName && !_nameRow)
            _nameRow = _make(nameRow, contentItem);
        if (_showsHeaderRows && !_headerRows)
            _headerRows = _make(headerRows, contentItem);
        if (_showsAvatar && !_avatar)
            _avatar = _make(avatarComponent, bubbleLayout);
        if (isFirstMessage && !_squareCorner)
            _squareCorner = _make(squareCornerComponent, bubbleBackground);
        if (_isEphemeral && !_ephemeralMark)
            _ephemeralMark = _make(ephemeralMarkComponent, footer);
        if (!isRemoteMessage && !_stateIcon)
            _stateIcon = _make(stateIconComponent, timeRow);
        if (_hasReactions && !_reactions)
            _reactions = _make(reactionsComponent, bubbleContainer);
    }

    function handleDefaultMouseEvent(event) {
        if (event.button === Qt.RightButton) {
            // The menu opens at once: a load begun by hovering is finished now.
            actionsLayout.asynchronous = false;
            actionsLayout.made = true;
            actionsLayout.item.optionsMenu.open();
        }
    }

    // The same toggle for the quick bar and the picker: the own reaction again withdraws it.
    function _toggleReaction(emoji) {
        if (!chatMessage || emoji === "")
            return;
        if (ownReaction === emoji)
            chatMessage.core.lRemoveReaction();
        else
            chatMessage.core.lSendReaction(emoji);
    }

    function _copy() {
        const text = chatBubbleContent.selectedText !== "" ? chatBubbleContent.selectedText : chatMessage ? chatMessage.core.text : "";
        if (UtilsCpp.copyToClipboard(text))
            UtilsCpp.showInformationPopup(qsTr("chat_message_copied_to_clipboard_title"), qsTr("chat_message_copied_to_clipboard_toast"));
    }

    onRequestAutoPlayVoiceRecording: chatBubbleContent.requestAutoPlayVoiceRecording()
    on_PartsShownChanged: _makeParts()
    Component.onCompleted: _makeParts()
    onHoveredChanged: {
        if (hovered)
            actionsLayout.made = true;
    }

    hoverEnabled: true
    leftPadding: isRemoteMessage ? Utils.getSizeWithScreenRatio(5) : 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0

    // Plain positioners and bindings rather than layouts: a conversation makes hundreds of these, and a layout's
    // attached objects and engine weigh on each. Hidden rows take no room, as in a layout. The rows over the bubble
    // are placed by hand: they are made after it, and a column would put them under it.
    contentItem: Item {
        implicitHeight: bubbleLayout.y + bubbleLayout.height

        // The rows over the bubble: the sender's name alone in most cases, the forward and reply headers only for
        // such a message.
        Component {
            id: nameRow

            Text {
                objectName: "fromNameText"
                x: mainItem._headerIndent
                visible: mainItem._showsName
                maximumLineCount: 1
                text: mainItem.chatMessage ? mainItem.chatMessage.core.fromName : ""
                color: DefaultStyle.main2_500_main
                font.pixelSize: Typography.p4.pixelSize
                font.weight: Typography.p4.weight
            }
        }

        Component {
            id: headerRows

            Column {
                y: mainItem._nameHeight
                // Under the bubble, which is pulled up over the quote, though made after it.
                z: -1
                width: bubbleLayout.width
                visible: mainItem._showsHeaderRows
                spacing: Utils.getSizeWithScreenRatio(5)

                RowLayout {
                    id: forwardLayout

                    objectName: "forwardLayout"
                    x: mainItem.isRemoteMessage ? mainItem._headerIndent : parent.width - width
                    visible: mainItem.isForward
                    spacing: Utils.getSizeWithScreenRatio(8)

                    EffectImage {
                        imageSource: AppIcons.forward
                        colorizationColor: DefaultStyle.main2_500_main
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(12)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(12)
                    }

                    Text {
                        text: qsTr("chat_message_forwarded")
                        color: DefaultStyle.main2_600
                        font.pixelSize: Typography.p4.pixelSize
                        font.weight: Typography.p4.weight
                    }
                }

                RowLayout {
                    id: replyLayout

                    // The bubble is pulled up over the lower part of the quote: the header takes that much less room.
                    readonly property real _overlap: mainItem.replyText !== "" ? Utils.getSizeWithScreenRatio(20) : 0

                    objectName: "replyLayout"
                    x: mainItem._headerIndent
                    width: parent.width - x
                    height: implicitHeight - _overlap
                    visible: mainItem.isReply
                    spacing: 0
                    layoutDirection: mainItem.isRemoteMessage ? Qt.LeftToRight : Qt.RightToLeft

                    ColumnLayout {
                        spacing: Utils.getSizeWithScreenRatio(5)

                        RowLayout {
                            id: replyLabel

                            objectName: "replyLabel"
                            spacing: Utils.getSizeWithScreenRatio(8)
                            Layout.fillWidth: false
                            Layout.alignment: mainItem.isRemoteMessage ? Qt.AlignLeft : Qt.AlignRight

                            EffectImage {
                                imageSource: AppIcons.reply
                                colorizationColor: DefaultStyle.main2_500_main
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(12)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(12)
                            }

                            Text {
                                objectName: "replyLabelText"
                                readonly property string fromName: mainItem.chatMessage ? mainItem.chatMessage.core.fromName : ""
                                readonly property string repliedToName: mainItem.chatMessage ? mainItem.chatMessage.core.repliedToName : ""

                                horizontalAlignment: mainItem.isRemoteMessage ? Text.AlignLeft : Text.AlignRight
                                color: DefaultStyle.main2_600
                                font.pixelSize: Typography.p4.pixelSize
                                font.weight: Typography.p4.weight
                                text: !mainItem.chatMessage ? "" : mainItem.isRemoteMessage ? (repliedToName !== "" ? qsTr("chat_message_remote_replied_to").arg(fromName).arg(repliedToName) : qsTr("chat_message_remote_replied").arg(fromName)) : (repliedToName !== "" ? qsTr("chat_message_user_replied_to").arg(repliedToName) : qsTr("chat_message_user_replied"))
                            }
                        }

                        Control.Control {
                            id: replyMessage

                            objectName: "replyMessage"
                            visible: mainItem.replyText !== ""
                            Layout.alignment: mainItem.isRemoteMessage ? Qt.AlignLeft : Qt.AlignRight
                            Layout.preferredWidth: Math.min(implicitWidth, mainItem.maxWidth - (mainItem._avatar ? mainItem._avatar.implicitWidth : 0))
                            topPadding: Utils.getSizeWithScreenRatio(12)
                            bottomPadding: Utils.getSizeWithScreenRatio(19)
                            leftPadding: Utils.getSizeWithScreenRatio(18)
                            rightPadding: Utils.getSizeWithScreenRatio(18)
                            implicitWidth: implicitContentWidth + leftPadding + rightPadding
                            implicitHeight: implicitContentHeight + topPadding + bottomPadding

                            background: Rectangle {
                                anchors.fill: parent
                                color: DefaultStyle.grey_200
                                radius: Utils.getSizeWithScreenRatio(16)
                            }

                            contentItem: Text {
                                text: mainItem.replyText
                                color: DefaultStyle.main2_800
                                font.pixelSize: Typography.p1.pixelSize
                                font.weight: Typography.p1.weight
                                elide: Text.ElideNone
                            }
                        }
                    }

                    Item {
                        Layout.fillWidth: true
                    }
                }
            }
        }

        // The avatar, the bubble and the actions keep to the sender's side: left for a received message, right for a
        // sent one, in that order from that side.
        Item {
            id: bubbleLayout

            objectName: "bubbleLayout"
            y: mainItem._nameHeight + mainItem._headerHeight
            width: parent.width
            height: Math.max(bubbleContainer.height, mainItem._avatar && mainItem._avatar.visible ? mainItem._avatar.height : 0)

            // Only a received message of a group conversation has one: an avatar's many bindings would otherwise
            // weigh on every bubble of a one-to-one conversation.
            Component {
                id: avatarComponent

                Avatar {
                    objectName: "avatar"
                    width: 26
                    height: 26
                    visible: mainItem._showsAvatar
                    _address: mainItem.chatMessage ? mainItem.chatMessage.core.fromAddress : ""
                }
            }

            Item {
                id: bubbleContainer

                // Apart from the avatar in a group conversation; on the far side of the bubble for a sent message.
                readonly property real _gap: mainItem.isFromChatGroup ? Utils.getSizeWithScreenRatio(9) : 0

                objectName: "bubbleContainer"
                // Whole pixels, as a row layout places its cells. The strip of reactions may reach past the bubble's
                // side and bottom; its place is known, so the span is worked out rather than read from the children.
                readonly property Item _strip: mainItem._reactions && mainItem._reactions.visible ? mainItem._reactions : null

                width: Math.round(_strip ? Math.max(chatBubble.width, _strip.x + _strip.width) - Math.min(0, _strip.x) : chatBubble.width)
                height: Math.round(_strip ? Math.max(chatBubble.height, _strip.y + _strip.height) : chatBubble.height)
                x: mainItem.isRemoteMessage ? mainItem._avatarWidth + _gap : parent.width - _gap - width

                Item {
                    id: chatBubble

                    readonly property real _hPadding: Utils.getSizeWithScreenRatio(18)
                    readonly property real _topPadding: Utils.getSizeWithScreenRatio(12)

                    objectName: "chatBubble"
                    // The footer counts: a short text's bubble is at least as wide as its time and state.
                    implicitWidth: Math.max(chatBubbleContent.implicitWidth, footer.implicitWidth) + 2 * _hPadding
                    width: Math.min(implicitWidth, mainItem.maxWidth - (mainItem._avatar ? mainItem._avatar.implicitWidth : 0))
                    height: bubbleColumn.height + _topPadding + Utils.getSizeWithScreenRatio(6)

                    // The fill holds the rest of the background: one item fewer per bubble than a plain holder.
                    Rectangle {
                        id: bubbleBackground

                        anchors.fill: parent
                        color: mainItem.backgroundColor
                        radius: Utils.getSizeWithScreenRatio(16)

                        // The first message of a run squares the corner nearest its sender's side: top left for a
                        // received message, bottom right for a sent one.
                        Component {
                            id: squareCornerComponent

                            Rectangle {
                                objectName: "squareCorner"
                                visible: mainItem.isFirstMessage
                                width: Utils.getSizeWithScreenRatio(parent.width / 4)
                                height: Utils.getSizeWithScreenRatio(parent.height / 4)
                                x: mainItem.isRemoteMessage ? 0 : parent.width - width
                                y: mainItem.isRemoteMessage ? 0 : parent.height - height
                                color: mainItem.backgroundColor
                            }
                        }

                        Component {
                            id: highlightComponent

                            Rectangle {
                                id: highlightRectangle

                                // A second request while it shows does not lengthen it: the timer runs on.
                                function light() {
                                    opacity = 0.8;
                                    hightlightTimer.start();
                                }

                                objectName: "highlightRectangle"
                                // Over the square corner, whichever was made first.
                                z: 1
                                width: chatBubble.width
                                height: chatBubble.height
                                opacity: 0
                                // Drawn, and its rounded outline built, only while it lights the bubble up.
                                visible: opacity > 0
                                color: Qt.lighter(mainItem.backgroundColor, 2)
                                border.color: mainItem.backgroundColor
                                border.width: Utils.getSizeWithScreenRatio(2)
                                radius: Utils.getSizeWithScreenRatio(16)

                                Behavior on opacity {
                                    NumberAnimation {
                                        duration: 300
                                        easing.type: Easing.InOutQuad
                                    }
                                }

                                Timer {
                                    id: hightlightTimer

                                    interval: 1000
                                    onTriggered: highlightRectangle.opacity = 0
                                }
                            }
                        }
                    }

                    MouseArea {
                        id: defaultMouseArea

                        objectName: "defaultMouseArea"
                        anchors.fill: parent
                        acceptedButtons: Qt.RightButton
                        onClicked: mouse => mainItem.handleDefaultMouseEvent(mouse)
                    }

                    Column {
                        id: bubbleColumn

                        x: chatBubble._hPadding
                        y: chatBubble._topPadding
                        width: chatBubble.width - 2 * chatBubble._hPadding
                        spacing: Utils.getSizeWithScreenRatio(5)

                        ChatMessageContent {
                            id: chatBubbleContent

                            objectName: "chatBubbleContent"
                            width: parent.width
                            chatGui: mainItem.chat
                            searchedTextPart: mainItem.searchedTextPart
                            chatMessageGui: mainItem.chatMessage
                            maxWidth: Math.trunc(mainItem.maxWidth)
                            onMouseEvent: event => mainItem.handleDefaultMouseEvent(event)
                            onEndOfVoiceRecordingReached: mainItem.endOfVoiceRecordingReached()
                        }

                        // At the sender's side of the bubble: the countdown, then the time and the state, mirrored for
                        // a received message. The countdown is made after the time group, so the row runs the other
                        // way. The gap of the countdown's group stays without it.
                        Row {
                            id: footer

                            objectName: "footer"
                            x: mainItem.isRemoteMessage ? 0 : parent.width - width
                            layoutDirection: mainItem.isRemoteMessage ? Qt.LeftToRight : Qt.RightToLeft

                            // Only an ephemeral message has the countdown.
                            Component {
                                id: ephemeralMarkComponent

                                RowLayout {
                                    visible: mainItem._isEphemeral
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: Utils.getSizeWithScreenRatio(3)

                                    Text {
                                        objectName: "ephemeralTime"
                                        color: DefaultStyle.main2_500_main
                                        text: mainItem.chatMessage ? UtilsCpp.formatDuration(mainItem.chatMessage.core.ephemeralDuration * 1000) : ""
                                        font.pixelSize: Typography.p3.pixelSize
                                        font.weight: Typography.p3.weight
                                    }

                                    EffectImage {
                                        objectName: "clockIcon"
                                        imageSource: AppIcons.clockCountDown
                                        colorizationColor: DefaultStyle.main2_500_main
                                        Layout.preferredWidth: 14
                                        Layout.preferredHeight: 14
                                    }
                                }
                            }

                            // The gap towards the countdown is the time group's padding on that side.
                            Row {
                                id: timeRow

                                readonly property real _gap: Utils.getSizeWithScreenRatio(7)

                                leftPadding: mainItem.isRemoteMessage ? 0 : _gap
                                rightPadding: mainItem.isRemoteMessage ? _gap : 0
                                spacing: mainItem.isRemoteMessage ? 0 : Utils.getSizeWithScreenRatio(5)
                                anchors.verticalCenter: parent.verticalCenter

                                Quick.Text {
                                    objectName: "timeText"
                                    // Whole pixels, so the icon after it is not blurred.
                                    width: Math.ceil(implicitWidth)
                                    anchors.verticalCenter: parent.verticalCenter
                                    color: DefaultStyle.main2_500_main
                                    text: mainItem.chatMessage ? UtilsCpp.formatDate(mainItem.chatMessage.core.timestamp, true, false, "dd/MM") : ""
                                    textFormat: Quick.Text.PlainText
                                    font.family: DefaultStyle.defaultFont
                                    font.pixelSize: Typography.p3.pixelSize
                                    font.weight: Typography.p3.weight
                                }

                                // Only a sent message has one. One picture, read tinted at the box's size: the
                                // state changes a few times in a message's life, and an effect image's second
                                // picture, timer and loader would weigh on every sent bubble.
                                Component {
                                    id: stateIconComponent

                                    Image {
                                        id: stateIcon

                                        readonly property url imageSource: mainItem.msgState === ParlovoxEnums.ChatMessageState.StateDelivered ? AppIcons.envelope : mainItem.msgState === ParlovoxEnums.ChatMessageState.StateNotDelivered ? AppIcons.warningCircle : mainItem.msgState === ParlovoxEnums.ChatMessageState.StateDeliveredToUser ? AppIcons.check : mainItem.msgState === ParlovoxEnums.ChatMessageState.StateDisplayed ? AppIcons.checks : mainItem.msgState === ParlovoxEnums.ChatMessageState.StatePendingDelivery ? AppIcons.hourglass : ""
                                        readonly property bool isImageReady: status === Image.Ready
                                        readonly property color _tint: DefaultStyle.main1_500_main

                                        objectName: "stateIcon"
                                        visible: !mainItem.isRemoteMessage
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 14
                                        height: 14
                                        sourceSize.width: 14
                                        sourceSize.height: 14
                                        fillMode: Image.PreserveAspectFit
                                        source: imageSource.toString() === "" ? "" : Utils.tintedImageSource(imageSource, _tint, Image.PreserveAspectFit)

                                        // The spinner is made only while the message is on its way.
                                        Loader {
                                            objectName: "stateBusyIndicator"
                                            anchors.fill: parent
                                            active: mainItem._inProgress
                                            visible: active

                                            sourceComponent: BusyIndicator {
                                                indicatorWidth: stateIcon.width
                                                indicatorHeight: stateIcon.height
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                // Only a message that has reactions has the strip. It hangs from the bubble's lower corner towards
                // the middle of the conversation.
                Component {
                    id: reactionsComponent

                    Button {
                        objectName: "reactionsButton"
                        visible: mainItem._hasReactions
                        x: mainItem.isRemoteMessage ? chatBubble.width - width : 0
                        y: chatBubble.height - Utils.getSizeWithScreenRatio(6)
                        topPadding: Utils.getSizeWithScreenRatio(8)
                        bottomPadding: Utils.getSizeWithScreenRatio(8)
                        leftPadding: Utils.getSizeWithScreenRatio(8)
                        rightPadding: Utils.getSizeWithScreenRatio(8)
                        implicitWidth: implicitContentWidth + leftPadding + rightPadding
                        implicitHeight: implicitContentHeight + topPadding + bottomPadding
                        onClicked: mainItem.showReactionsForMessageRequested()

                        background: Rectangle {
                            anchors.fill: parent
                            color: DefaultStyle.grey_100
                            border.color: DefaultStyle.grey_0
                            border.width: Utils.getSizeWithScreenRatio(2)
                            radius: Utils.getSizeWithScreenRatio(20)
                        }

                        contentItem: RowLayout {
                            spacing: Utils.getSizeWithScreenRatio(6)

                            Repeater {
                                id: reactionList

                                objectName: "reactionList"
                                model: mainItem.chatMessage ? mainItem.chatMessage.core.reactionsSingleton : []

                                delegate: RowLayout {
                                    required property var modelData

                                    spacing: Utils.getSizeWithScreenRatio(3)

                                    // A peer's reaction is any text: never markup. Native rendering draws the emoji
                                    // font's colour glyphs.
                                    Text {
                                        objectName: "reactionBody"
                                        text: UtilsCpp.encodeEmojiToQmlRichFormat(modelData.body)
                                        textFormat: Text.PlainText
                                        renderType: Text.NativeRendering
                                        font.family: DefaultStyle.emojiFont
                                        font.pixelSize: Utils.getSizeWithScreenRatio(15)
                                        font.weight: Font.Normal
                                    }

                                    Text {
                                        objectName: "reactionCount"
                                        visible: modelData.count > 1
                                        text: modelData.count
                                        verticalAlignment: Text.AlignBottom
                                        font.pixelSize: Typography.p4.pixelSize
                                        font.weight: Typography.p4.weight
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // Made the first time the pointer comes over the message or its menu is asked for, then kept: most
            // bubbles of a conversation are never pointed at.
            Loader {
                id: actionsLayout

                property bool made: false
                readonly property real _gap: Utils.getSizeWithScreenRatio(8)

                objectName: "actionsLayout"
                active: made
                // Made between frames: bubbles pass under a resting pointer while the list scrolls.
                asynchronous: true
                visible: item !== null && (mainItem.hovered || item.engaged)
                x: mainItem.isRemoteMessage ? bubbleContainer.x + bubbleContainer.width + _gap : bubbleContainer.x - _gap - width
                y: Math.round((parent.height - height) / 2)

                sourceComponent: RowLayout {
                    readonly property bool engaged: optionsMenu.hovered || optionsMenu.popup.opened || emojiButton.hovered || emojiButton.popup.opened
                    readonly property alias optionsMenu: optionsMenu

                    spacing: Utils.getSizeWithScreenRatio(7)
                    layoutDirection: mainItem.isRemoteMessage ? Qt.LeftToRight : Qt.RightToLeft

                        PopupButton {
                            id: optionsMenu

                            objectName: "optionsMenu"
                            popup.padding: 0
                            // Each message's popups are made when they first show, and kept: a conversation holds many
                            // bubbles, and an entry must outlive the click that closes its popup.
                            popup.contentItem: Loader {
                                id: optionsMenuLoader

                                active: false
                                sourceComponent: optionsMenuContent
                            }

                            Connections {
                                target: optionsMenu.popup

                                function onAboutToShow() {
                                    optionsMenuLoader.active = true;
                                }
                            }

                            Component {
                                id: optionsMenuContent

                                ColumnLayout {
                                    spacing: 0

                                    IconLabelButton {
                                        objectName: "resendButton"
                                        visible: mainItem.msgState === ParlovoxEnums.ChatMessageState.StateNotDelivered
                                        inverseLayout: true
                                        icon.source: AppIcons.chatTeardropText
                                        text: qsTr("chat_message_send_again")
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                                        onClicked: {
                                            if (mainItem.chatMessage)
                                                mainItem.chatMessage.core.lSend();
                                        }
                                    }

                                    IconLabelButton {
                                        objectName: "receptionInfoButton"
                                        inverseLayout: true
                                        icon.source: AppIcons.chatTeardropText
                                        text: qsTr("chat_message_reception_info")
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                                        onClicked: {
                                            mainItem.showImdnStatusForMessageRequested();
                                            optionsMenu.close();
                                        }
                                    }

                                    IconLabelButton {
                                        objectName: "replyButton"
                                        inverseLayout: true
                                        icon.source: AppIcons.reply
                                        text: qsTr("chat_message_reply")
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                                        onClicked: {
                                            mainItem.replyToMessageRequested();
                                            optionsMenu.close();
                                        }
                                    }

                                    IconLabelButton {
                                        objectName: "copyButton"
                                        inverseLayout: true
                                        icon.source: AppIcons.copy
                                        text: chatBubbleContent.selectedText !== "" ? qsTr("chat_message_copy_selection") : qsTr("chat_message_copy")
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                                        onClicked: {
                                            mainItem._copy();
                                            optionsMenu.close();
                                        }
                                    }

                                    IconLabelButton {
                                        objectName: "forwardButton"
                                        inverseLayout: true
                                        icon.source: AppIcons.forward
                                        text: qsTr("chat_message_forward")
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                                        onClicked: {
                                            mainItem.forwardMessageRequested();
                                            optionsMenu.close();
                                        }
                                    }

                                    Rectangle {
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
                                        color: DefaultStyle.main2_400
                                    }

                                    IconLabelButton {
                                        objectName: "deleteButton"
                                        inverseLayout: true
                                        icon.source: AppIcons.trashCan
                                        text: qsTr("chat_message_delete")
                                        style: ButtonStyle.hoveredBackgroundRed
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                                        onClicked: {
                                            mainItem.messageDeletionRequested();
                                            optionsMenu.close();
                                        }
                                    }
                                }
                            }
                        }

                        PopupButton {
                            id: emojiButton

                            objectName: "emojiButton"
                            icon.source: AppIcons.smiley
                            style: ButtonStyle.noBackground
                            popup.contentItem: Loader {
                                id: quickReactionsLoader

                                active: false
                                sourceComponent: quickReactionsContent
                            }

                            Connections {
                                target: emojiButton.popup

                                function onAboutToShow() {
                                    quickReactionsLoader.active = true;
                                }
                            }

                            Component {
                                id: quickReactionsContent

                                RowLayout {
                                    Repeater {
                                        model: ConstantsCpp.reactionsList

                                        delegate: Button {
                                            id: reactionButton

                                            required property string modelData

                                            objectName: "quickReaction"
                                            text: UtilsCpp.encodeEmojiToQmlRichFormat(modelData)
                                            textFormat: Text.RichText
                                            onClicked: {
                                                mainItem._toggleReaction(modelData);
                                                emojiButton.close();
                                            }

                                            // The emoji in the emoji font's own colours, which only native rendering
                                            // draws; asked for by name, or the fallback may take a black-and-white font
                                            // first.
                                            contentItem: Text {
                                                text: reactionButton.text
                                                textFormat: reactionButton.textFormat
                                                renderType: Text.NativeRendering
                                                horizontalAlignment: Text.AlignHCenter
                                                verticalAlignment: Text.AlignVCenter
                                                font.family: DefaultStyle.emojiFont
                                                font.pixelSize: reactionButton.textSize
                                            }

                                            background: Item {
                                                anchors.fill: parent

                                                Rectangle {
                                                    objectName: "ownReactionBackground"
                                                    anchors.fill: parent
                                                    visible: mainItem.ownReaction === reactionButton.modelData
                                                    color: DefaultStyle.grey_200
                                                    radius: 4 * reactionButton.width
                                                }
                                            }
                                        }
                                    }

                                    PopupButton {
                                        id: emojiPickerButton

                                        objectName: "emojiPickerButton"
                                        icon.source: AppIcons.plusCircle
                                        popup.width: Utils.getSizeWithScreenRatio(393)
                                        popup.height: Utils.getSizeWithScreenRatio(291)
                                        popup.contentItem: Loader {
                                            id: emojiPickerLoader

                                            active: false
                                            sourceComponent: EmojiPicker {
                                                objectName: "emojiPicker"
                                                onEmojiClicked: emoji => {
                                                    mainItem._toggleReaction(emoji);
                                                    emojiPickerButton.close();
                                                    emojiButton.close();
                                                }
                                            }
                                        }

                                        Connections {
                                            target: emojiPickerButton.popup

                                            function onAboutToShow() {
                                                emojiPickerLoader.active = true;
                                            }
                                        }
                                    }
                                }
                            }
                        }
                }
            }
        }
    }
}
