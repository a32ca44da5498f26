pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Qt.labs.qmlmodels
import Parlovox
import UtilsCpp

// The history of one conversation, newest at the bottom: a bubble per message, a line per conversation event and a
// framed note per change of the ephemeral setting, fetched 20 events at a time as the user scrolls up. Around the
// rows: who is typing, the encryption banner above the oldest row, the busy spinner of a reload and the jump to the
// first unread message. Runs the conversation's text search, marks messages read and plays voice messages on.
ListView {
    id: mainItem

    property ChatGui chat: null
    property color backgroundColor
    property string filterText: ""
    property bool lastItemVisible: false
    property int lastIndexFoundWithFilter: -1
    property bool searchForward: true
    property real busyIndicatorSize: Utils.getSizeWithScreenRatio(60)
    property bool loading: false
    property bool isEncrypted: !!chat && !!chat.core && chat.core.isEncrypted
    readonly property AccountGui _account: AppCpp.currentAccount
    property bool showEncryptedInfo: !!_account && !!_account.core && _account.core.kestServerUrl !== "" && _account.core.conferenceFactoryAddress !== ""

    signal showReactionsForMessageRequested(ChatMessageGui chatMessage)
    signal showImdnStatusForMessageRequested(ChatMessageGui chatMessage)
    signal replyToMessageRequested(ChatMessageGui chatMessage)
    signal forwardMessageRequested(ChatMessageGui chatMessage)
    signal requestHighlight(int indexToHighlight)
    signal requestAutoPlayVoiceRecording(int indexToPlay)
    signal findIndexWithFilter(bool forward)

    verticalLayoutDirection: ListView.BottomToTop
    spacing: Utils.getSizeWithScreenRatio(4)
    currentIndex: -1
    highlightFollowsCurrentItem: true
    // Whether the rows overflow the list, measured as if the banner stood at its lower margin: the banner's own
    // margin then cannot flip the answer back and forth. Worked out after the change that asks for it, not within
    // it: the footer's height, which the margin sets, grows the list's content in the very step that sets it, and
    // an answer given there would set that height again while it is being set.
    property bool _overflowing: false
    function _updateOverflowing(): void {
        const extra = encryptionFooter.visible ? headerMessage.topMargin - Utils.getSizeWithScreenRatio(30) : 0;
        _overflowing = contentHeight - extra > height;
    }
    onContentHeightChanged: Qt.callLater(mainItem._updateOverflowing)
    onHeightChanged: Qt.callLater(mainItem._updateOverflowing)

    headerPositioning: ListView.OverlayHeader
    footerPositioning: _overflowing ? ListView.InlineFooter : ListView.PullBackFooter

    // The next older page is asked for, once, a screen before the top as the user scrolls up: its rows land above
    // the visible area and their bubbles are made over the following frames, not all in the frame that shows them.
    // Reaching the top still asks, for rows that fit the list and cannot be scrolled.
    property int _pageAskedAt: -1
    property real _lastContentY: 0
    property bool _placing: false
    function _askForOlderPage(): void {
        _pageAskedAt = count;
        eventLogProxy.displayMore();
    }
    // The list's own move, not the user's: it asks for no page.
    // Whether a row at y of that height lies wholly in view. Asked by the newest row alone, so that scrolling does not
    // make every row measure itself again.
    function _whollyInView(rowY: real, rowHeight: real): bool {
        const top = Math.round(rowY - mainItem.contentY);
        return top > mainItem.y && top + rowHeight < mainItem.y + mainItem.height;
    }

    function _placeAt(index: int, mode: int): void {
        _placing = true;
        positionViewAtIndex(index, mode);
        _placing = false;
        _lastContentY = contentY;
    }
    // Whether the rows moved within the last moments. Rows passing under a resting pointer while the list scrolls
    // would each take the pointer as a hover and make their actions row, a frame of its own each time.
    property bool _scrolling: false
    onContentYChanged: {
        _scrolling = true;
        scrollRest.restart();
        var up = contentY < _lastContentY;
        _lastContentY = contentY;
        if (up && !_placing && count !== 0 && count !== _pageAskedAt && contentY - originY < height)
            _askForOlderPage();
    }
    onAtYBeginningChanged: if (atYBeginning && count !== 0) _askForOlderPage()
    // Told to the message's row, if it is made, by the list itself rather than by a connection in every row.
    onRequestHighlight: indexToHighlight => {
        const row = itemAtIndex(indexToHighlight);
        if (row instanceof ChatMessage)
            row.requestHighlight();
    }
    onRequestAutoPlayVoiceRecording: indexToPlay => {
        const row = itemAtIndex(indexToPlay);
        if (row instanceof ChatMessage)
            row.requestAutoPlayVoiceRecording();
    }
    onAtYEndChanged: if (atYEnd && chat && count !== 0) chat.core.lMarkAsRead()
    // What comes in while the list stands at its newest end, on screen, is read as well; the mark itself waits for
    // the window to be active.
    function _markShownAsRead(): void {
        if (chat && chat.core && chat.core.unreadMessagesCount > 0 && visible && atYEnd && count !== 0 && !loading)
            chat.core.lMarkAsRead();
    }
    onVisibleChanged: _markShownAsRead()
    onCountChanged: Qt.callLater(mainItem._markShownAsRead)
    Connections {
        target: mainItem.chat ? mainItem.chat.core : null
        function onUnreadMessagesCountChanged(): void {
            mainItem._markShownAsRead();
        }
    }

    onFilterTextChanged: {
        lastIndexFoundWithFilter = -1;
        eventLogProxy.filterText = filterText;
        if (filterText === "")
            return;
        var indexVisible = indexAt(contentX, contentY);
        eventLogProxy.findIndexCorrespondingToFilter(indexVisible, true, true);
    }
    onFindIndexWithFilter: forward => {
        searchForward = forward;
        eventLogProxy.findIndexCorrespondingToFilter(currentIndex, searchForward, false);
    }

    model: EventLogProxy {
        id: eventLogProxy

        chatGui: mainItem.chat
        initialDisplayItems: 20
        displayItemsStep: 20

        onModelAboutToBeReset: mainItem.loading = true
        onModelReset: mainItem.loading = false
        onModelUpdated: {
            mainItem.loading = false;
            mainItem._pageAskedAt = -1;
            const index = eventLogProxy.findFirstUnreadIndex();
            mainItem._placeAt(index, ListView.Beginning);
            const newest = mainItem.itemAtIndex(0);
            if (newest)
                mainItem.lastItemVisible = newest.isFullyVisible;
            eventLogProxy.markIndexAsRead(index);
        }
        onEventInsertedByUser: index => mainItem.positionViewAtIndex(index, ListView.Beginning)
        onIndexWithFilterFound: index => {
            const title = qsTr("popup_info_find_message_title");
            if (index !== -1) {
                mainItem.currentIndex = index;
                mainItem.positionViewAtIndex(index, ListView.Center);
                mainItem.requestHighlight(index);
                mainItem.lastIndexFoundWithFilter = index;
            } else if (mainItem.lastIndexFoundWithFilter !== -1) {
                UtilsCpp.showInformationPopup(title, mainItem.searchForward ? qsTr("info_popup_last_result_message") : qsTr("info_popup_first_result_message"), false);
                mainItem.positionViewAtIndex(mainItem.lastIndexFoundWithFilter, ListView.Center);
                mainItem.requestHighlight(mainItem.lastIndexFoundWithFilter);
            } else {
                UtilsCpp.showInformationPopup(title, qsTr("info_popup_no_result_message"), false);
            }
        }
    }

    // The header and the footer hold items of this file (see ListSlot), and are made from the slot's own file: the
    // components declared here are bound to it. Above the rows, as the typing line overlays them.
    header: Qt.createComponent("../../Container/ListSlot.qml", Component.PreferSynchronous, mainItem)
    onHeaderItemChanged: if (headerItem) headerItem.z = 2
    footer: Qt.createComponent("../../Container/ListSlot.qml", Component.PreferSynchronous, mainItem)

    // Bottom to top, so the header sits under row 0: who is typing, pinned to the list's lower edge.
    Control.Control {
        id: composingIndicator

        readonly property string composingName: mainItem.chat && mainItem.chat.core ? mainItem.chat.core.composingName : ""

        objectName: "composingIndicator"
        parent: mainItem.headerItem
        visible: composingName !== ""
        width: mainItem.width
        topPadding: Utils.getSizeWithScreenRatio(5)
        bottomPadding: Utils.getSizeWithScreenRatio(5)
        background: Rectangle {
            anchors.fill: parent
            color: mainItem.backgroundColor
        }
        contentItem: RowLayout {
            Avatar {
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
                _address: mainItem.chat && mainItem.chat.core ? mainItem.chat.core.composingAddress : ""
            }

            Text {
                objectName: "composingText"
                Layout.fillWidth: true
                text: qsTr("chat_message_is_writing_info").arg(composingIndicator.composingName)
                font.pixelSize: Typography.p3.pixelSize
                font.weight: Typography.p3.weight
            }
        }
    }

    // Above the oldest loaded row: whether the conversation is end-to-end encrypted.
    Item {
        id: encryptionFooter

        objectName: "encryptionFooter"
        parent: mainItem.footerItem
        visible: !!mainItem.chat && !mainItem.loading
        x: (mainItem.width - width) / 2
        width: headerMessage.width
        height: visible ? headerMessage.height + headerMessage.topMargin + headerMessage.bottomMargin : Utils.getSizeWithScreenRatio(30)

        Control.Control {
            id: headerMessage

            property int topMargin: Utils.getSizeWithScreenRatio(mainItem._overflowing ? 30 : 50)
            property int bottomMargin: Utils.getSizeWithScreenRatio(30)

            objectName: "headerMessage"
            visible: mainItem.showEncryptedInfo
            // In a list narrower than the texts (the calls window's side panel) they wrap, the frame within the list.
            width: Math.min(implicitWidth, mainItem.width - 2 * Utils.getSizeWithScreenRatio(10))
            anchors.top: parent.top
            anchors.topMargin: topMargin
            padding: Utils.getSizeWithScreenRatio(10)
            background: Rectangle {
                anchors.fill: parent
                color: "transparent"
                border.width: Utils.getSizeWithScreenRatio(2)
                border.color: DefaultStyle.main2_200
                radius: Utils.getSizeWithScreenRatio(10)
            }
            contentItem: RowLayout {
                EffectImage {
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(23)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(23)
                    imageSource: mainItem.isEncrypted ? AppIcons.lockSimple : AppIcons.lockSimpleOpen
                    colorizationColor: mainItem.isEncrypted ? DefaultStyle.info_500_main : DefaultStyle.warning_700
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Utils.getSizeWithScreenRatio(2)

                    Text {
                        objectName: "encryptionTitle"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: mainItem.isEncrypted ? qsTr("chat_message_list_encrypted_header_title") : qsTr("unencrypted_conversation_warning")
                        color: mainItem.isEncrypted ? DefaultStyle.info_500_main : DefaultStyle.warning_700
                        font.pixelSize: Typography.p2.pixelSize
                        font.weight: Typography.p2.weight
                    }

                    Text {
                        objectName: "encryptionMessage"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: mainItem.isEncrypted ? qsTr("chat_message_list_encrypted_header_message") : qsTr("chat_message_list_not_encrypted_header_message")
                        color: DefaultStyle.grey_400
                        font.pixelSize: Typography.p3.pixelSize
                        font.weight: Typography.p3.weight
                    }
                }
            }
        }
    }

    Timer {
        id: scrollRest

        interval: 150
        onTriggered: mainItem._scrolling = false
    }

    // Over the list's visible area, not its content: they do not scroll with the rows.
    // Takes the hover from the rows while they move. Shown rather than enabled: its going is a change of the scene,
    // on which the window hands the resting pointer's hover to the row under it again. Clicks and the wheel go
    // through.
    MouseArea {
        objectName: "scrollHoverShield"
        parent: mainItem
        z: 1
        anchors.fill: parent
        visible: mainItem._scrolling
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    Button {
        id: jumpButton

        objectName: "jumpToUnreadButton"
        parent: mainItem
        z: 1
        visible: !mainItem.lastItemVisible
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: Utils.getSizeWithScreenRatio(18)
        anchors.bottomMargin: Utils.getSizeWithScreenRatio(18)
        padding: Utils.getSizeWithScreenRatio(20)
        style: ButtonStyle.main
        icon.source: AppIcons.downArrow
        onClicked: {
            var index = eventLogProxy.findFirstUnreadIndex();
            mainItem.positionViewAtIndex(index, ListView.Contain);
            eventLogProxy.markIndexAsRead(index);
        }

        UnreadNotification {
            objectName: "unreadBadge"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: Utils.getSizeWithScreenRatio(-5)
            anchors.rightMargin: Utils.getSizeWithScreenRatio(-5)
            unread: mainItem.chat && mainItem.chat.core ? mainItem.chat.core.unreadMessagesCount : 0
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        parent: mainItem
        z: 1
        anchors.centerIn: parent
        visible: mainItem.loading
        width: mainItem.busyIndicatorSize
        height: visible ? mainItem.busyIndicatorSize : 0
        indicatorWidth: mainItem.busyIndicatorSize
        indicatorHeight: mainItem.busyIndicatorSize
        indicatorColor: DefaultStyle.main1_500_main
    }

    // Row 0 tells whether the newest event is wholly on screen; the three kinds of row measure it alike. No row hides
    // itself while the list loads: the proxy replaces its rows in one step, so none lives while `loading` is true.
    // Every row is as wide as the list, so a sent message's row lies against its right edge without an anchor.
    component VisibleRow: Item {
        required property int index
        // Told by the list, which alone knows its visible area.
        property bool isFullyVisible: false
        readonly property bool showTopMargin: index === 0
    }

    delegate: DelegateChooser {
        role: "eventType"

        DelegateChoice {
            roleValue: "chatMessage"

            // The model tells whether the message starts a run of its sender's, again when its older neighbour
            // changes.
            delegate: ChatMessage {
                required chatMessage
                required isFirstMessage
                required property int index
                // 0 for any row but the newest; for the newest 1, or 2 while it is wholly in view: never 0 as the
                // newest row is made, so that its change tells the list then too, without a completion handler in
                // every row.
                readonly property int _newestInView: index === 0 ? (mainItem._whollyInView(y, height) ? 2 : 1) : 0
                readonly property bool isFullyVisible: _newestInView === 2

                chat: mainItem.chat
                searchedTextPart: mainItem.filterText
                maxWidth: Math.round(mainItem.width * 3 / 4)
                width: mainItem.width
                backgroundColor: isRemoteMessage ? DefaultStyle.main2_100 : DefaultStyle.main1_100

                // Read afresh: isFullyVisible may not have followed yet.
                on_NewestInViewChanged: if (index === 0) mainItem.lastItemVisible = _newestInView === 2
                // The bubble's requests are connected once it can make them: a handler each weighed on every row.
                onRequestPartsMade: {
                    messageDeletionRequested.connect(() => chatMessage.core.lDelete());
                    showReactionsForMessageRequested.connect(() => mainItem.showReactionsForMessageRequested(chatMessage));
                    showImdnStatusForMessageRequested.connect(() => mainItem.showImdnStatusForMessageRequested(chatMessage));
                    replyToMessageRequested.connect(() => mainItem.replyToMessageRequested(chatMessage));
                    forwardMessageRequested.connect(() => mainItem.forwardMessageRequested(chatMessage));
                    // The newer neighbour is read only here, once a recording has played to its end.
                    endOfVoiceRecordingReached.connect(() => {
                        if (index === 0 || index >= mainItem.count)
                            return;
                        const newer = eventLogProxy.getEventAtIndex(index - 1);
                        const next = newer ? newer.core.chatMessageGui : null;
                        if (next && next.core.isVoiceRecording)
                            mainItem.requestAutoPlayVoiceRecording(index - 1);
                    });
                }
            }
        }

        DelegateChoice {
            roleValue: "event"

            delegate: VisibleRow {
                id: eventDelegate

                required property EventLogGui modelData

                isFullyVisible: index === 0 && mainItem._whollyInView(y, height)
                width: mainItem.width
                height: (showTopMargin ? Utils.getSizeWithScreenRatio(30) : 0) + eventItem.implicitHeight
                onIsFullyVisibleChanged: if (index === 0) mainItem.lastItemVisible = isFullyVisible

                Event {
                    id: eventItem

                    anchors.top: parent.top
                    anchors.topMargin: eventDelegate.showTopMargin ? Utils.getSizeWithScreenRatio(30) : 0
                    width: parent.width
                    eventLogGui: eventDelegate.modelData
                }
            }
        }

        DelegateChoice {
            roleValue: "ephemeralEvent"

            delegate: VisibleRow {
                id: ephemeralEventDelegate

                required property EventLogGui modelData

                isFullyVisible: index === 0 && mainItem._whollyInView(y, height)
                width: mainItem.width
                height: (showTopMargin ? Utils.getSizeWithScreenRatio(30) : 0) + ephemeralEventItem.height
                onIsFullyVisibleChanged: if (index === 0) mainItem.lastItemVisible = isFullyVisible

                EphemeralEvent {
                    id: ephemeralEventItem

                    eventLogGui: ephemeralEventDelegate.modelData
                }
            }
        }
    }
}
