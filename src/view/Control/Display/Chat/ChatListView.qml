pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The conversations, the latest activity first: avatar, title, a preview of the last message (or who is writing, or
// the draft), the date, status icons, the unread count and a menu of the conversation's actions. One conversation
// is current and published as currentChatGui; it is found again after every reload, re-sort or removal.
ListView {
    id: mainItem

    property SearchBar searchBar: null
    property string searchText: searchBar ? searchBar.text : ""
    property alias chatProxy: chatProxy
    property bool loading: false
    property real busyIndicatorSize: Utils.getSizeWithScreenRatio(60)
    // The conversation of the current row. Each read of a row makes a new handle: one for the conversation already
    // current is not taken, so a re-sort that moves its row does not tell the page of another conversation.
    property ChatGui currentChatGui: null
    // The model is named so that a new list makes the binding read the current row again.
    readonly property ChatGui _currentRowChatGui: (chatProxy.model, chatProxy.getAt(currentIndex)) || null
    property ChatGui chatToSelect: null
    property ChatGui chatToSelectLater: null
    property bool makingResearch: false
    property int lastMouseContainsIndex: -1
    property var _currentItemY: currentItem ? currentItem.y : undefined

    signal markAllAsRead
    signal chatClicked(ChatGui chat)
    signal researchDone

    function selectChat(chatGui: ChatGui, force: bool): void {
        let row = chatProxy.findChatIndex(chatGui);
        if (row === -1 && force === true && chatGui) {
            if (chatProxy.addChatInList(chatGui))
                row = chatProxy.findChatIndex(chatGui);
        }
        currentIndex = row;
    }

    function moveToCurrentItem(): void {
        if (currentIndex >= 0)
            Utils.updatePosition(mainItem, mainItem);
    }

    // After a reload or a re-sort the current row follows its conversation; a change of the search asked for the
    // one selected before it.
    function _restoreSelection(): void {
        var chat = chatToSelectLater;
        if (chat) {
            chatToSelectLater = null;
            selectChat(chat, false);
        } else {
            selectChat(currentChatGui, false);
        }
    }

    // A row's small icon, made only while it shows: most rows show none, and the page makes a screenful of rows at
    // once each time it opens.
    component RowIcon: ComponentHost {
        id: rowIcon

        property bool shown: false
        property url imageSource
        property color colorizationColor

        Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
        active: shown
        visible: shown
        sourceComponent: Component {
            EffectImage {
                imageSource: rowIcon.imageSource
                colorizationColor: rowIcon.colorizationColor
            }
        }
    }

    // One kind of a row's last message.
    component KindIcon: EffectImage {
        property var messageCore: null
        property string flag

        Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
        Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
        visible: !!(messageCore && messageCore[flag])
        colorizationColor: DefaultStyle.main2_500_main
    }

    clip: true
    spacing: Utils.getSizeWithScreenRatio(10)

    onChatToSelectChanged: {
        if (!chatToSelect)
            return;
        // Cleared first: adding the conversation announces it, which writes chatToSelect again meanwhile.
        var chat = chatToSelect;
        chatToSelect = null;
        selectChat(chat, true);
    }
    onChatClicked: chat => selectChat(chat, false)
    Component.onCompleted: currentChatGui = _currentRowChatGui
    on_CurrentRowChatGuiChanged: {
        if (!_currentRowChatGui || !currentChatGui || _currentRowChatGui.core !== currentChatGui.core)
            currentChatGui = _currentRowChatGui;
    }
    onResearchDone: makingResearch = false
    // A row already in view stays where it was clicked: only a row out of view is brought in.
    onCurrentChatGuiChanged: {
        if (currentIndex >= 0)
            positionViewAtIndex(currentIndex, ListView.Contain);
    }
    onCurrentItemChanged: moveToCurrentItem()
    // Rows are still being laid out while the scroll runs: follow the current row wherever it lands.
    on_CurrentItemYChanged: if (moveAnimation.running && _currentItemY) moveToCurrentItem()
    onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
    onMarkAllAsRead: chatProxy.markAllAsRead()

    Behavior on contentY {
        NumberAnimation {
            id: moveAnimation

            objectName: "moveAnimation"
            duration: 500
            easing.type: Easing.OutExpo
            alwaysRunToEnd: true
        }
    }

    // After a removal: the conversation that now stands on the removed current row, none past the end, or the
    // current conversation on its new row.
    Timer {
        id: removalLater

        property int removedRow: -1
        property ChatGui kept: null

        interval: 0
        onTriggered: {
            if (removedRow >= 0)
                mainItem.currentIndex = removedRow < mainItem.count ? removedRow : -1;
            else if (kept)
                mainItem.selectChat(kept, false);
            kept = null;
        }
    }

    model: ChatProxy {
        id: chatProxy

        filterText: mainItem.searchText
        onFilterTextChanged: {
            mainItem.makingResearch = true;
            mainItem.chatToSelectLater = mainItem.currentChatGui;
        }
        onModelAboutToBeReset: mainItem.loading = true
        onModelReset: {
            mainItem.loading = false;
            mainItem._restoreSelection();
            mainItem.researchDone();
        }
        onLayoutChanged: {
            mainItem.loading = false;
            mainItem._restoreSelection();
        }
        onChatAdded: chat => mainItem.chatToSelect = chat
        onRowsAboutToBeRemoved: (parent, first, last) => {
            const current = mainItem.currentIndex;
            removalLater.removedRow = current >= first && current <= last ? first : -1;
            removalLater.kept = removalLater.removedRow === -1 ? mainItem.currentChatGui : null;
        }
        onRowsRemoved: {
            // The view moves its current row by itself, at a time of its own: cleared now, set again once it has.
            mainItem.currentIndex = -1;
            removalLater.restart();
        }
    }

    BusyIndicator {
        objectName: "busyIndicator"
        x: (mainItem.width - width) / 2
        y: 0
        visible: mainItem.loading
        width: mainItem.busyIndicatorSize
        height: visible ? mainItem.busyIndicatorSize : 0
        indicatorWidth: mainItem.busyIndicatorSize
        indicatorHeight: mainItem.busyIndicatorSize
        indicatorColor: DefaultStyle.main1_500_main
    }

    delegate: FocusScope {
        id: chatItem

        required property ChatGui modelData
        required property int index
        readonly property ChatCore chatCore: modelData ? modelData.core : null
        readonly property ChatMessageGui lastMessage: chatCore ? chatCore.lastMessage : null
        readonly property ChatMessageCore lastMessageCore: lastMessage ? lastMessage.core : null
        readonly property int unread: chatCore ? chatCore.unreadMessagesCount || 0 : 0

        objectName: "chatRow"
        width: mainItem.width
        height: Utils.getSizeWithScreenRatio(63)
        visible: !mainItem.loading

        RowLayout {
            z: 1
            anchors.fill: parent
            anchors.leftMargin: Utils.getSizeWithScreenRatio(11)
            anchors.rightMargin: Utils.getSizeWithScreenRatio(11)
            anchors.topMargin: Utils.getSizeWithScreenRatio(9)
            anchors.bottomMargin: Utils.getSizeWithScreenRatio(9)
            spacing: Utils.getSizeWithScreenRatio(10)

            Avatar {
                property VariantObject contactObj: chatItem.chatCore ? UtilsCpp.findFriendByAddress(chatItem.chatCore.peerAddress) : null

                objectName: "avatar"
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                contact: contactObj && contactObj.value ? contactObj.value : null
                displayNameVal: chatItem.chatCore && chatItem.chatCore.avatarUri ? chatItem.chatCore.avatarUri : ""
                secured: !!(chatItem.chatCore && chatItem.chatCore.isSecured)
                shadowEnabled: false
                asynchronous: false
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: Utils.getSizeWithScreenRatio(5)

                Text {
                    id: friendAddress

                    objectName: "friendAddress"
                    Layout.fillWidth: true
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                    color: DefaultStyle.main2_800
                    font.pixelSize: Typography.p1.pixelSize
                    font.weight: chatItem.unread > 0 ? Typography.p2.weight : Typography.p1.weight
                    text: chatItem.chatCore ? chatItem.chatCore.title : ""
                }

                RowLayout {
                    Layout.fillWidth: true

                    // The kinds of the last message, before its text while the row shows no writer and no draft;
                    // made only for a row whose last message has one.
                    ComponentHost {
                        id: kindIcons

                        readonly property ChatMessageCore messageCore: chatItem.lastMessageCore

                        active: !remoteComposingInfo.visible && !!(messageCore && (messageCore.isReply || messageCore.isForward
                                                                   || messageCore.hasFileContent || messageCore.isVoiceRecording
                                                                   || messageCore.isCalendarInvite))
                        visible: active
                        sourceComponent: Component {
                            RowLayout {
                                KindIcon {
                                    objectName: "replyIcon"
                                    messageCore: kindIcons.messageCore
                                    flag: "isReply"
                                    imageSource: AppIcons.reply
                                }
                                KindIcon {
                                    objectName: "forwardIcon"
                                    messageCore: kindIcons.messageCore
                                    flag: "isForward"
                                    imageSource: AppIcons.forward
                                }
                                KindIcon {
                                    objectName: "fileIcon"
                                    messageCore: kindIcons.messageCore
                                    flag: "hasFileContent"
                                    imageSource: AppIcons.paperclip
                                }
                                KindIcon {
                                    objectName: "voiceIcon"
                                    messageCore: kindIcons.messageCore
                                    flag: "isVoiceRecording"
                                    imageSource: AppIcons.waveform
                                }
                                KindIcon {
                                    objectName: "meetingIcon"
                                    messageCore: kindIcons.messageCore
                                    flag: "isCalendarInvite"
                                    imageSource: AppIcons.calendarBlank
                                }
                            }
                        }
                    }

                    Text {
                        id: lastMessageText

                        objectName: "lastMessageText"
                        Layout.fillWidth: true
                        visible: !remoteComposingInfo.visible
                        maximumLineCount: 1
                        // A peer's text: never read as markup.
                        textFormat: Text.PlainText
                        color: DefaultStyle.main2_400
                        font.pixelSize: Typography.p1.pixelSize
                        font.weight: chatItem.unread > 0 ? Typography.p2.weight : Typography.p1.weight
                        text: chatItem.chatCore ? chatItem.chatCore.lastMessageText : ""
                    }

                    Text {
                        id: remoteComposingInfo

                        readonly property string composingName: chatItem.chatCore ? chatItem.chatCore.composingName : ""
                        readonly property string sendingText: chatItem.chatCore ? chatItem.chatCore.sendingText : ""

                        objectName: "remoteComposingInfo"
                        Layout.fillWidth: true
                        visible: composingName.length > 0 || sendingText.length > 0
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                        font.pixelSize: Typography.p3.pixelSize
                        font.weight: Typography.p3.weight
                        font.italic: sendingText.length > 0
                        text: composingName.length > 0 ? qsTr("chat_message_is_writing_info").arg(composingName)
                            : sendingText.length > 0 ? qsTr("chat_message_draft_sending_text").arg(sendingText) : ""
                    }
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignRight

                RowLayout {
                    Item {
                        Layout.fillWidth: true
                    }

                    Text {
                        readonly property var lastUpdatedTime: chatItem.chatCore ? chatItem.chatCore.lastUpdatedTime : undefined

                        objectName: "dateText"
                        color: DefaultStyle.main2_500_main
                        font.pixelSize: Typography.p3.pixelSize
                        font.weight: Typography.p3.weight
                        font.capitalization: Font.Capitalize
                        text: lastUpdatedTime ? UtilsCpp.formatDate(lastUpdatedTime, true, false, UtilsCpp.isCurrentYear(lastUpdatedTime) ? "dd/MM" : "dd/MM/yy") : ""
                    }
                }

                RowLayout {
                    spacing: Utils.getSizeWithScreenRatio(10)

                    Item {
                        Layout.fillWidth: true
                    }

                    RowIcon {
                        objectName: "ephemeralIcon"
                        shown: !!(chatItem.chatCore && chatItem.chatCore.ephemeralEnabled)
                        imageSource: AppIcons.clockCountDown
                        colorizationColor: DefaultStyle.main2_400
                    }

                    RowIcon {
                        readonly property AccountGui account: AppCpp.currentAccount

                        objectName: "notEncryptedIcon"
                        shown: !!(chatItem.chatCore && !chatItem.chatCore.isEncrypted && account && account.core && account.core.kestServerUrl && account.core.conferenceFactoryAddress)
                        imageSource: AppIcons.lockSimpleOpen
                        colorizationColor: DefaultStyle.warning_700
                    }

                    RowIcon {
                        objectName: "mutedIcon"
                        shown: !!(chatItem.chatCore && chatItem.chatCore.muted)
                        imageSource: AppIcons.bellSlash
                        colorizationColor: DefaultStyle.main2_400
                    }

                    ComponentHost {
                        id: unreadCount

                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
                        active: chatItem.unread > 0
                        visible: active
                        sourceComponent: Component {
                            UnreadNotification {
                                objectName: "unreadCount"
                                unread: chatItem.unread
                            }
                        }
                    }

                    RowIcon {
                        readonly property int messageState: chatItem.chatCore ? chatItem.chatCore.lastMessageState : ParlovoxEnums.ChatMessageState.StateIdle

                        objectName: "deliveryIcon"
                        shown: !!(chatItem.lastMessageCore && !chatItem.lastMessageCore.isRemoteMessage) && messageState !== ParlovoxEnums.ChatMessageState.StateIdle
                        imageSource: messageState === ParlovoxEnums.ChatMessageState.StateDelivered ? AppIcons.envelope
                                   : messageState === ParlovoxEnums.ChatMessageState.StateDeliveredToUser ? AppIcons.check
                                   : messageState === ParlovoxEnums.ChatMessageState.StateNotDelivered ? AppIcons.warningCircle
                                   : messageState === ParlovoxEnums.ChatMessageState.StateDisplayed ? AppIcons.checks : ""
                        colorizationColor: DefaultStyle.main1_500_main
                    }
                }
            }

            // The menu's button, made when the pointer first comes onto the row and kept for the row's life: the
            // pointer leaves the row's area for the button itself. Its entries are made when it first opens.
            ComponentHost {
                id: chatroomPopupHost

                readonly property PopupButton button: item as PopupButton

                active: false
                visible: mouseArea.containsMouse || (button ? button.hovered || button.popup.opened : false)
                sourceComponent: Component {
                    PopupButton {
                        id: chatroomPopup

                        objectName: "chatroomPopup"
                        enabled: visible
                        // A press would give the list the focus, which with no row current selects the first one
                        // and closes this menu again.
                        focusPolicy: Qt.TabFocus
                        popup.x: 0
                        popup.padding: Utils.getSizeWithScreenRatio(10)
                        popup.contentItem: Loader {
                            active: false
                            source: "ChatRowMenu.qml"
                            onLoaded: {
                                const menu = item as ChatRowMenu;
                                menu.chatCore = Qt.binding(() => chatItem.chatCore);
                                menu.unread = Qt.binding(() => chatItem.unread);
                                menu.done.connect(chatroomPopup.close);
                            }
                        }
                    }
                }
            }
        }

        MouseArea {
            id: mouseArea

            objectName: "mouseArea"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onContainsMouseChanged: {
                if (containsMouse) {
                    chatroomPopupHost.active = true;
                    mainItem.lastMouseContainsIndex = chatItem.index;
                } else if (mainItem.lastMouseContainsIndex === chatItem.index)
                    mainItem.lastMouseContainsIndex = -1;
            }
            onPressed: mouse => {
                if (mouse.button === Qt.RightButton) {
                    chatroomPopupHost.active = true;
                    chatroomPopupHost.button.open();
                } else {
                    mainItem.chatClicked(chatItem.modelData);
                }
            }

            Rectangle {
                objectName: "rowBackground"
                anchors.fill: parent
                radius: Utils.getSizeWithScreenRatio(8)
                opacity: 0.7
                color: mainItem.currentIndex === chatItem.index ? DefaultStyle.main2_200 : DefaultStyle.main2_100
                visible: mainItem.currentIndex === chatItem.index || mainItem.lastMouseContainsIndex === chatItem.index
            }
        }
    }
}
