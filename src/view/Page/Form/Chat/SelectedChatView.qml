pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// One conversation: its header with the call actions and the in-history search, the messages, the strip of the
// files and of the message answered, and the composer, and beside them a details panel: the conversation's
// information, its shared files, one message's delivery status or reactions, or the forwarding of a message. The
// conversation page and the calls window show it.
FocusScope {
    id: mainItem

    enum PanelType {
        MessageReactions,
        SharedFiles,
        Medias,
        ImdnStatus,
        ForwardToList,
        ManageParticipants,
        EphemeralSettings,
        None
    }

    property ChatGui chat
    property ChatMessageGui chatMessage: null
    property VariantObject contactObj: chat ? UtilsCpp.findFriendByAddress(chat.core.peerAddress) : null
    property FriendGui contact: contactObj && contactObj.value ? contactObj.value : null
    property alias messagesLoading: chatMessagesListView.loading
    property CallGui call: null
    property alias callHeaderContent: chatHeader
    property bool replyingToMessage: false
    // The message answered, kept apart from chatMessage, which the details panels take and give back.
    property ChatMessageGui repliedMessage: null
    // What the last send asked to go: taken from the composer and the strip only once it has gone.
    property var _pendingSend: null
    property string lastChar
    property AccountGui currentAccount: AppCpp.currentAccount
    property bool showEncryptedInfo: !!currentAccount && !!currentAccount.core
                                     && currentAccount.core.kestServerUrl !== ""
                                     && currentAccount.core.conferenceFactoryAddress !== ""

    signal oneOneCall(bool video)
    signal groupCall

    onActiveFocusChanged: {
        if (activeFocus && chat && chatMessagesListView.lastItemVisible)
            chat.core.lMarkAsRead();
    }
    // An answer goes with the conversation it was started in.
    onChatChanged: {
        replyingToMessage = false;
        _pendingSend = null;
        searchBarLayout.visible = false;
    }
    onReplyingToMessageChanged: {
        if (!replyingToMessage)
            repliedMessage = null;
    }
    onOneOneCall: video => {
        if (contact)
            (mainItem.Window.window as AbstractWindow).startCallWithContact(contact, video, mainItem);
        else
            UtilsCpp.createCall(chat.core.peerAddress, {
                "localVideoEnabled": video
            });
    }
    onGroupCall: {
        //: "Start a group call ?"
        (mainItem.Window.window as AbstractWindow).showConfirmationLambdaPopup("", qsTr("chat_view_group_call_toast_message"), "", function (confirmed) {
            if (!confirmed)
                return;
            const addresses = [];
            const participants = mainItem.chat.core.participants;
            for (let i = 0; i < participants.length; ++i) {
                if (!participants[i].core.isMe)
                    addresses.push(participants[i].core.sipAddress);
            }
            UtilsCpp.createGroupCall(mainItem.chat.core.title, addresses);
        });
    }
    Keys.onPressed: event => {
        event.accepted = false;
        if ((event.modifiers & Qt.ControlModifier) && event.key === Qt.Key_F) {
            searchBarLayout.visible = true;
            event.accepted = true;
        }
    }

    MouseArea {
        anchors.fill: parent
        onPressed: mainItem.forceActiveFocus()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        MainRightPanel {
            id: splitPanel

            objectName: "splitPanel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            panelColor: DefaultStyle.grey_0
            clip: true
            header.visible: !mainItem.call
            header.leftPadding: Utils.getSizeWithScreenRatio(32)
            header.rightPadding: Utils.getSizeWithScreenRatio(32)
            header.topPadding: Utils.getSizeWithScreenRatio(6)
            header.bottomPadding: searchBarLayout.visible ? Utils.getSizeWithScreenRatio(3) : Utils.getSizeWithScreenRatio(6)
            header.onVisibleChanged: {
                if (!splitPanel.header.visible)
                    searchBarLayout.visible = false;
            }

            headerContentItem: ColumnLayout {
                id: chatHeader

                property real minimumWidthForSwitchintToRowLayout: headerInfos.implicitWidth + headerActionButtons.implicitWidth
                property bool useVerticalLayout: width < minimumWidthForSwitchintToRowLayout

                objectName: "chatHeader"
                Layout.fillWidth: true
                Layout.leftMargin: mainItem.call ? 0 : Utils.getSizeWithScreenRatio(31)
                Layout.rightMargin: Utils.getSizeWithScreenRatio(41)
                spacing: searchBarLayout.visible ? Utils.getSizeWithScreenRatio(9) : 0

                GridLayout {
                    Layout.fillWidth: true
                    rows: 1
                    columns: chatHeader.useVerticalLayout ? 1 : children.length

                    RowLayout {
                        id: headerInfos

                        objectName: "headerInfos"
                        spacing: Utils.getSizeWithScreenRatio(12)

                        Avatar {
                            property VariantObject contactObj: mainItem.chat ? UtilsCpp.findFriendByAddress(mainItem.chat.core.peerAddress) : null

                            objectName: "headerAvatar"
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                            contact: contactObj && contactObj.value ? contactObj.value : null
                            displayNameVal: mainItem.chat ? mainItem.chat.core.avatarUri : ""
                            secured: !!mainItem.chat && mainItem.chat.core.isSecured
                        }
                        ColumnLayout {
                            Text {
                                objectName: "chatTitle"
                                Layout.fillWidth: true
                                text: mainItem.chat ? UtilsCpp.encodeEmojiToQmlRichFormat(mainItem.chat.core.title) || "" : ""
                                color: DefaultStyle.main2_600
                                maximumLineCount: 1
                                font.pixelSize: Typography.h4.pixelSize
                                font.weight: 400
                            }
                            RowLayout {
                                objectName: "ephemeralRow"
                                visible: !!mainItem.chat && mainItem.chat.core.ephemeralEnabled

                                EffectImage {
                                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
                                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
                                    imageSource: AppIcons.clockCountDown
                                    colorizationColor: DefaultStyle.main1_500_main
                                }
                                Text {
                                    text: mainItem.chat ? UtilsCpp.getEphemeralFormatedTime(mainItem.chat.core.ephemeralLifetime) : ""
                                }
                            }
                        }
                        RowLayout {
                            objectName: "unencryptedMark"
                            spacing: Utils.getSizeWithScreenRatio(8)
                            visible: mainItem.showEncryptedInfo && !!mainItem.chat && !mainItem.chat.core.isEncrypted

                            EffectImage {
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
                                imageSource: AppIcons.lockSimpleOpen
                                colorizationColor: DefaultStyle.warning_700
                            }
                        }
                        EffectImage {
                            objectName: "mutedMark"
                            Layout.alignment: Qt.AlignVCenter
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
                            visible: !!mainItem.chat && mainItem.chat.core.muted
                            imageSource: AppIcons.bellSlash
                            colorizationColor: DefaultStyle.main1_500_main
                        }
                    }
                    RowLayout {
                        id: headerActionButtons

                        objectName: "headerActionButtons"
                        Layout.alignment: Qt.AlignRight
                        spacing: Utils.getSizeWithScreenRatio(16)

                        RoundButton {
                            objectName: "audioCallButton"
                            style: ButtonStyle.noBackground
                            icon.source: AppIcons.phone
                            visible: !mainItem.call && (!mainItem.chat || !mainItem.chat.core.isReadOnly)
                            onPressed: {
                                if (mainItem.chat && mainItem.chat.core.isGroupChat)
                                    mainItem.groupCall();
                                else
                                    mainItem.oneOneCall(false);
                            }
                        }
                        RoundButton {
                            id: searchInHistoryButton

                            objectName: "searchInHistoryButton"
                            style: ButtonStyle.noBackground
                            icon.source: AppIcons.search
                            checkable: true
                            checked: false
                            onCheckedChanged: searchBarLayout.visible = checked
                        }
                        RoundButton {
                            objectName: "videoCallButton"
                            style: ButtonStyle.noBackground
                            icon.source: AppIcons.videoCamera
                            visible: !mainItem.call && (!mainItem.chat || !mainItem.chat.core.isGroupChat)
                            onPressed: mainItem.oneOneCall(true)
                        }
                        RoundButton {
                            id: detailsPanelButton

                            objectName: "detailsPanelButton"
                            style: ButtonStyle.noBackground
                            icon.source: AppIcons.info
                            visible: !mainItem.call
                            checkable: true
                            checked: false
                            onCheckedChanged: detailsPanel.visible = checked
                        }
                    }
                }
                RowLayout {
                    id: searchBarLayout

                    objectName: "searchBarLayout"
                    visible: false
                    spacing: Utils.getSizeWithScreenRatio(50)

                    // A text not searched yet is searched; the same text again steps to its next match.
                    function searchOrStep(forward: bool): void {
                        if (chatMessagesListView.filterText !== chatMessagesSearchBar.text)
                            chatMessagesListView.filterText = chatMessagesSearchBar.text;
                        else
                            chatMessagesListView.findIndexWithFilter(forward);
                    }

                    onVisibleChanged: {
                        searchInHistoryButton.checked = visible;
                        if (visible)
                            chatMessagesSearchBar.forceActiveFocus();
                        else
                            chatMessagesSearchBar.clearText();
                    }

                    SearchBar {
                        id: chatMessagesSearchBar

                        objectName: "chatMessagesSearchBar"
                        Layout.fillWidth: true
                        Layout.rightMargin: Utils.getSizeWithScreenRatio(10)
                        delaySearch: false
                        Keys.onPressed: event => {
                            event.accepted = false;
                            if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
                                if (chatMessagesListView.filterText !== text)
                                    chatMessagesListView.filterText = text;
                                else
                                    chatMessagesListView.findIndexWithFilter(!(event.modifiers & Qt.ShiftModifier));
                                event.accepted = true;
                            } else if (event.key === Qt.Key_Escape) {
                                searchBarLayout.visible = false;
                                event.accepted = true;
                            }
                        }
                    }
                    RowLayout {
                        spacing: Utils.getSizeWithScreenRatio(10)

                        RoundButton {
                            objectName: "searchUpButton"
                            style: ButtonStyle.noBackground
                            icon.source: AppIcons.upArrow
                            onClicked: searchBarLayout.searchOrStep(false)
                        }
                        RoundButton {
                            objectName: "searchDownButton"
                            style: ButtonStyle.noBackground
                            icon.source: AppIcons.downArrow
                            onClicked: searchBarLayout.searchOrStep(true)
                        }
                    }
                    RoundButton {
                        objectName: "searchCloseButton"
                        Layout.rightMargin: Utils.getSizeWithScreenRatio(20)
                        style: ButtonStyle.noBackground
                        icon.source: AppIcons.closeX
                        onClicked: {
                            chatMessagesListView.filterText = "";
                            searchBarLayout.visible = false;
                        }
                    }
                }
            }

            content: Control.SplitView {
                objectName: "messagesSplit"
                anchors.fill: parent
                orientation: Qt.Vertical

                handle: Rectangle {
                    implicitHeight: Utils.getSizeWithScreenRatio(8)
                    color: handleHover.hovered ? DefaultStyle.grey_200 : DefaultStyle.grey_100
                    visible: !mainItem.chat || !mainItem.chat.core.isReadOnly
                    enabled: visible

                    HoverHandler {
                        id: handleHover
                    }
                }

                ColumnLayout {
                    spacing: 0
                    Control.SplitView.fillHeight: true

                    Item {
                        Layout.fillWidth: true
                        Layout.fillHeight: true

                        ChatMessagesListView {
                            id: chatMessagesListView

                            objectName: "chatMessagesListView"
                            anchors.fill: parent
                            anchors.leftMargin: Utils.getSizeWithScreenRatio(18)
                            anchors.rightMargin: Utils.getSizeWithScreenRatio(18)
                            clip: true
                            backgroundColor: splitPanel.panelColor
                            chat: mainItem.chat
                            Control.ScrollBar.vertical: scrollbar
                            onReplyToMessageRequested: chatMessage => {
                                mainItem.chatMessage = chatMessage;
                                mainItem.repliedMessage = chatMessage;
                                mainItem.replyingToMessage = true;
                            }
                            onShowReactionsForMessageRequested: chatMessage => detailsPanel.showFor(chatMessage, SelectedChatView.PanelType.MessageReactions)
                            onShowImdnStatusForMessageRequested: chatMessage => detailsPanel.showFor(chatMessage, SelectedChatView.PanelType.ImdnStatus)
                            onForwardMessageRequested: chatMessage => detailsPanel.showFor(chatMessage, SelectedChatView.PanelType.ForwardToList)
                        }
                        ScrollBar {
                            id: scrollbar

                            objectName: "messagesScrollBar"
                            anchors.top: chatMessagesListView.top
                            anchors.bottom: chatMessagesListView.bottom
                            anchors.right: parent.right
                            anchors.rightMargin: Utils.getSizeWithScreenRatio(5)
                            visible: chatMessagesListView.contentHeight > parent.height
                            active: visible
                            policy: Control.ScrollBar.AsNeeded
                        }
                        // Mentions: offered while the composer's text ends with "@"; a click completes the name.
                        Item {
                            id: participantListPopup

                            objectName: "participantListPopup"
                            anchors.left: chatMessagesListView.left
                            anchors.right: chatMessagesListView.right
                            anchors.bottom: chatMessagesListView.bottom
                            height: Math.min(participantInfoList.height, Utils.getSizeWithScreenRatio(200))
                            visible: mainItem.lastChar === "@"
                            onVisibleChanged: console.log("participant list visible changed", visible, height)

                            Item {
                                anchors.fill: parent

                                Rectangle {
                                    id: participantBg

                                    anchors.fill: parent
                                    color: DefaultStyle.grey_0
                                    radius: Utils.getSizeWithScreenRatio(20)
                                }
                                ShadowEffect {
                                    z: -1
                                    anchors.fill: participantBg
                                    source: participantBg
                                    transparentBorder: true
                                    radius: 0.5 * 64
                                    samples: 17
                                    color: DefaultStyle.grey_1000
                                    opacity: 0.3
                                }
                                Rectangle {
                                    anchors.left: parent.left
                                    anchors.right: parent.right
                                    anchors.bottom: parent.bottom
                                    height: parent.height / 2
                                    color: DefaultStyle.grey_0
                                }
                            }
                            Flickable {
                                id: participantFlickable

                                anchors.fill: parent
                                clip: true
                                contentWidth: width
                                contentHeight: participantInfoList.height
                                boundsBehavior: Flickable.StopAtBounds

                                ParticipantInfoListView {
                                    id: participantInfoList

                                    objectName: "participantInfoList"
                                    width: participantFlickable.width
                                    chatGui: mainItem.chat
                                    delegateHoverRectangleRadius: Utils.getSizeWithScreenRatio(20)
                                    onParticipantClicked: username => {
                                        messageSender.text = messageSender.text + username + " ";
                                        messageSender.textArea.cursorPosition = messageSender.text.length;
                                    }
                                }
                            }
                        }
                    }
                    Item {
                        id: selectedFilesArea

                        readonly property real topPadding: Utils.getSizeWithScreenRatio(12)
                        readonly property real bottomPadding: Utils.getSizeWithScreenRatio(12)
                        readonly property real leftPadding: Utils.getSizeWithScreenRatio(19)
                        readonly property real rightPadding: Utils.getSizeWithScreenRatio(19)

                        objectName: "selectedFilesArea"
                        visible: selectedFiles.count > 0 || mainItem.replyingToMessage
                        Layout.fillWidth: true
                        Layout.preferredHeight: implicitHeight
                        implicitWidth: selectedFilesContent.implicitWidth + leftPadding + rightPadding
                        implicitHeight: selectedFilesContent.implicitHeight + topPadding + bottomPadding

                        Item {
                            anchors.fill: parent

                            Rectangle {
                                anchors.top: parent.top
                                anchors.left: parent.left
                                anchors.right: parent.right
                                height: parent.height / 2
                                color: DefaultStyle.grey_0
                                border.color: DefaultStyle.main2_100
                                border.width: Utils.getSizeWithScreenRatio(2)
                            }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                anchors.left: parent.left
                                anchors.right: parent.right
                                height: 2 * parent.height / 3
                            }
                        }
                        Button {
                            objectName: "selectedFilesCloseButton"
                            anchors.top: parent.top
                            anchors.right: parent.right
                            anchors.topMargin: selectedFilesArea.topPadding
                            anchors.rightMargin: selectedFilesArea.rightPadding
                            icon.source: AppIcons.closeX
                            style: ButtonStyle.noBackground
                            onClicked: {
                                contents.clear();
                                mainItem.replyingToMessage = false;
                            }
                        }
                        ScrollBar {
                            id: selectedFilesScrollbar

                            active: true
                            anchors.bottom: parent.bottom
                            anchors.left: parent.left
                            anchors.right: parent.right
                        }
                        ColumnLayout {
                            id: selectedFilesContent

                            anchors.fill: parent
                            anchors.topMargin: selectedFilesArea.topPadding
                            anchors.bottomMargin: selectedFilesArea.bottomPadding
                            anchors.leftMargin: selectedFilesArea.leftPadding
                            anchors.rightMargin: selectedFilesArea.rightPadding
                            spacing: Utils.getSizeWithScreenRatio(5)

                            ColumnLayout {
                                id: replyLayout

                                objectName: "replyHeaderLayout"
                                spacing: 0
                                visible: !!mainItem.repliedMessage && mainItem.replyingToMessage

                                Text {
                                    objectName: "replyHeader"
                                    Layout.fillWidth: true
                                    //: "Reply to %1"
                                    text: mainItem.repliedMessage
                                          ? qsTr("reply_to_label").arg(UtilsCpp.boldTextPart(mainItem.repliedMessage.core.fromName, mainItem.repliedMessage.core.fromName))
                                          : ""
                                    color: DefaultStyle.main2_500_main
                                    textFormat: Text.RichText
                                    font.pixelSize: Typography.p3.pixelSize
                                    font.weight: Typography.p3.weight
                                }
                                Text {
                                    objectName: "replyText"
                                    Layout.fillWidth: true
                                    text: mainItem.repliedMessage ? mainItem.repliedMessage.core.text : ""
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: DefaultStyle.main2_400
                                    font.pixelSize: Typography.p3.pixelSize
                                    font.weight: Typography.p3.weight
                                }
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
                                color: DefaultStyle.main2_300
                                visible: replyLayout.visible && selectedFiles.visible
                            }
                            ListView {
                                id: selectedFiles

                                objectName: "selectedFiles"
                                orientation: ListView.Horizontal
                                visible: count > 0
                                spacing: Utils.getSizeWithScreenRatio(16)
                                Layout.fillWidth: true
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(104)
                                model: ChatMessageContentProxy {
                                    id: contents

                                    filterType: ChatMessageContentProxy.FilterContentType.File
                                }
                                Control.ScrollBar.horizontal: selectedFilesScrollbar
                                delegate: Item {
                                    id: fileDelegate

                                    required property var modelData

                                    width: Utils.getSizeWithScreenRatio(80)
                                    height: Utils.getSizeWithScreenRatio(80)

                                    FileView {
                                        contentGui: fileDelegate.modelData
                                        width: Utils.getSizeWithScreenRatio(69)
                                        height: Utils.getSizeWithScreenRatio(69)
                                        anchors.left: parent.left
                                        anchors.bottom: parent.bottom
                                    }
                                    RoundButton {
                                        objectName: "removeFileButton"
                                        anchors.top: parent.top
                                        anchors.right: parent.right
                                        icon.source: AppIcons.closeX
                                        icon.width: Utils.getSizeWithScreenRatio(12)
                                        icon.height: Utils.getSizeWithScreenRatio(12)
                                        style: ButtonStyle.numericPad
                                        shadowEnabled: true
                                        padding: Utils.getSizeWithScreenRatio(3)
                                        onClicked: contents.removeContent(fileDelegate.modelData)
                                    }
                                }
                            }
                        }
                    }
                }
                ChatDroppableTextArea {
                    id: messageSender

                    objectName: "messageSender"
                    Control.SplitView.preferredHeight: mainItem.chat && mainItem.chat.core.isReadOnly ? 0 : height
                    Control.SplitView.fillHeight: true
                    Control.SplitView.minimumHeight: mainItem.chat && mainItem.chat.core.isReadOnly ? 0 : Utils.getSizeWithScreenRatio(79)
                    chat: mainItem.chat
                    selectedFilesCount: contents.count
                    callOngoing: !!mainItem.call
                    onChatChanged: {
                        if (chat)
                            text = chat.core.sendingText;
                    }
                    onTextChanged: {
                        if (!mainItem.chat)
                            return;
                        if (text !== "")
                            mainItem.chat.core.lCompose();
                        mainItem.lastChar = text.slice(-1);
                        mainItem.chat.core.sendingText = text;
                    }
                    onSendMessage: {
                        const files = contents.getAll();
                        const reply = mainItem.replyingToMessage;
                        if (!reply && files.length === 0 && text.trim() === "") {
                            text = "";
                            return;
                        }
                        mainItem._pendingSend = {
                            "text": text,
                            "files": files,
                            "reply": reply
                        };
                        if (reply)
                            UtilsCpp.sendReplyMessage(mainItem.repliedMessage, mainItem.chat, text, files);
                        else if (files.length === 0)
                            mainItem.chat.core.lSendTextMessage(text);
                        else
                            mainItem.chat.core.lSendMessage(text, files);
                    }
                    onDropped: files => contents.addFiles(files)

                    Connections {
                        target: mainItem.chat ? mainItem.chat.core : null
                        // Text typed meanwhile stays; only the files that went leave the strip.
                        function onMessageSent() {
                            const sent = mainItem._pendingSend;
                            if (!sent)
                                return;
                            mainItem._pendingSend = null;
                            if (messageSender.text === sent.text)
                                messageSender.text = "";
                            for (let i = 0; i < sent.files.length; ++i)
                                contents.removeContent(sent.files[i]);
                            if (sent.reply)
                                mainItem.replyingToMessage = false;
                        }
                        function onMessageSendFailed() {
                            mainItem._pendingSend = null;
                        }
                    }
                    Connections {
                        target: mainItem
                        function onReplyingToMessageChanged() {
                            if (mainItem.replyingToMessage)
                                messageSender.focusTextArea();
                        }
                        function onChatChanged() {
                            messageSender.focusTextArea();
                        }
                    }
                }
            }
        }
        Rectangle {
            objectName: "detailsSeparator"
            visible: detailsPanel.visible
            color: DefaultStyle.main2_200
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(1)
            Layout.fillHeight: true
        }
        Rectangle {
            id: detailsPanel

            // A message's panel names the message first, so the page is made for it.
            function showFor(message: ChatMessageGui, type: int): void {
                mainItem.chatMessage = message;
                contentLoader.panelType = type;
                visible = true;
            }
            // Closing a message's page also forgets its message.
            function closeForMessage() {
                visible = false;
                mainItem.chatMessage = null;
            }

            objectName: "detailsPanel"
            visible: false
            Layout.fillHeight: true
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(387)
            color: DefaultStyle.grey_0
            onVisibleChanged: {
                detailsPanelButton.checked = visible;
                if (!visible)
                    contentLoader.panelType = SelectedChatView.PanelType.None;
            }

            ComponentHost {
                id: contentLoader

                property int panelType: SelectedChatView.PanelType.None

                objectName: "contentLoader"
                anchors.fill: parent
                anchors.topMargin: Utils.getSizeWithScreenRatio(39)
                anchors.rightMargin: Utils.getSizeWithScreenRatio(15)
                active: detailsPanel.visible
                sourceComponent: panelType === SelectedChatView.PanelType.EphemeralSettings ? ephemeralSettingsComponent
                               : panelType === SelectedChatView.PanelType.MessageReactions ? messageReactionsComponent
                               : panelType === SelectedChatView.PanelType.ImdnStatus ? messageImdnStatusComponent
                               : panelType === SelectedChatView.PanelType.SharedFiles || panelType === SelectedChatView.PanelType.Medias ? sharedFilesComponent
                               : panelType === SelectedChatView.PanelType.ForwardToList ? forwardToListsComponent
                               : panelType === SelectedChatView.PanelType.ManageParticipants ? manageParticipantsComponent
                               : infoComponent

                Connections {
                    target: mainItem
                    function onChatChanged() {
                        detailsPanel.visible = false;
                    }
                }
            }
        }
    }

    Component {
        id: infoComponent

        ConversationInfos {
            objectName: "conversationInfos"
            chatGui: mainItem.chat
            onEphemeralSettingsRequested: contentLoader.panelType = SelectedChatView.PanelType.EphemeralSettings
            onShowSharedFilesRequested: showMedias => contentLoader.panelType = showMedias ? SelectedChatView.PanelType.Medias
                                                                                           : SelectedChatView.PanelType.SharedFiles
            onManageParticipantsRequested: contentLoader.panelType = SelectedChatView.PanelType.ManageParticipants
            onOneOneCall: video => mainItem.oneOneCall(video)
            onGroupCall: mainItem.groupCall()
        }
    }
    Component {
        id: ephemeralSettingsComponent

        EphemeralSettings {
            objectName: "ephemeralSettings"
            chatGui: mainItem.chat
            onDone: contentLoader.panelType = SelectedChatView.PanelType.None
        }
    }
    Component {
        id: manageParticipantsComponent

        ManageParticipants {
            objectName: "manageParticipants"
            chatGui: mainItem.chat
            onDone: contentLoader.panelType = SelectedChatView.PanelType.None
        }
    }
    Component {
        id: messageReactionsComponent

        MessageReactionsInfos {
            objectName: "messageReactionsInfos"
            chatMessageGui: mainItem.chatMessage
            onGoBackRequested: detailsPanel.closeForMessage()
        }
    }
    Component {
        id: messageImdnStatusComponent

        MessageImdnStatusInfos {
            objectName: "messageImdnStatusInfos"
            chatMessageGui: mainItem.chatMessage
            onGoBackRequested: detailsPanel.closeForMessage()
        }
    }
    Component {
        id: sharedFilesComponent

        MessageSharedFilesInfos {
            objectName: "messageSharedFilesInfos"
            chatGui: mainItem.chat
            showAsSquare: contentLoader.panelType === SelectedChatView.PanelType.Medias
            //: "Shared medias"
            title: contentLoader.panelType === SelectedChatView.PanelType.Medias ? qsTr("shared_medias_title")
            //: "Shared documents"
                                                                                 : qsTr("shared_documents_title")
            filter: contentLoader.panelType === SelectedChatView.PanelType.Medias ? ChatMessageFileProxy.FilterContentType.Medias
                                                                                  : ChatMessageFileProxy.FilterContentType.Documents
            onGoBackRequested: contentLoader.panelType = SelectedChatView.PanelType.None
        }
    }
    Component {
        id: forwardToListsComponent

        MessageInfosLayout {
            id: forwardLayout

            property FriendGui selectedFriend: null
            property VariantObject chatForSelectedAddressObj: selectedFriend ? UtilsCpp.getChatForAddress(selectedFriend.core.defaultAddress) : null
            property ChatGui chatForAddress: chatForSelectedAddressObj && chatForSelectedAddressObj.value ? chatForSelectedAddressObj.value : null

            // The message goes to the chosen conversation, which the view then shows.
            function forwardTo(chat: ChatGui): void {
                UtilsCpp.forwardMessageTo(mainItem.chatMessage, chat);
                mainItem.chat = chat;
                detailsPanel.visible = false;
            }

            objectName: "forwardToList"
            //: "Forward to…"
            title: qsTr("forward_to_title")
            onGoBackRequested: detailsPanel.closeForMessage()
            onChatForAddressChanged: {
                if (chatForAddress)
                    forwardTo(chatForAddress);
            }

            content: [
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: Utils.getSizeWithScreenRatio(31)

                    SearchBar {
                        id: forwardSearchBar

                        objectName: "forwardSearchBar"
                        Layout.fillWidth: true
                    }
                    Flickable {
                        objectName: "forwardFlickable"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        contentWidth: parent.width
                        contentHeight: forwardColumn.implicitHeight
                        clip: true

                        ColumnLayout {
                            id: forwardColumn

                            anchors.left: parent.left
                            anchors.right: parent.right
                            spacing: Utils.getSizeWithScreenRatio(8)

                            RowLayout {
                                Text {
                                    //: "Conversations"
                                    text: qsTr("conversations_title")
                                    font.pixelSize: Typography.h4.pixelSize
                                    font.weight: Typography.h4.weight
                                }
                                Item {
                                    Layout.fillWidth: true
                                }
                                RoundButton {
                                    id: expandChatButton

                                    objectName: "expandChatButton"
                                    style: ButtonStyle.noBackground
                                    checkable: true
                                    checked: true
                                    icon.source: checked ? AppIcons.upArrow : AppIcons.downArrow
                                }
                            }
                            ChatListView {
                                objectName: "forwardChatList"
                                visible: expandChatButton.checked
                                searchBar: forwardSearchBar
                                Layout.fillWidth: true
                                Layout.preferredHeight: contentHeight
                                onChatClicked: chat => forwardLayout.forwardTo(chat)
                            }
                            AllContactListView {
                                objectName: "forwardContactList"
                                Layout.fillWidth: true
                                Layout.preferredHeight: contentHeight
                                itemsRightMargin: 0
                                showActions: false
                                showContactMenu: false
                                showFavorites: false
                                searchBarText: forwardSearchBar.text
                                onContactSelected: contact => forwardLayout.selectedFriend = contact
                            }
                        }
                    }
                }
            ]
        }
    }
}
