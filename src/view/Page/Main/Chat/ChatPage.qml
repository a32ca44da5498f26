pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp

// The conversations tab: the default account's conversations with their search on the left, the selected one on
// the right, and the start of a new conversation with a contact or a typed address.
AbstractMainPage {
    id: mainItem

    property AccountProxy accounts: AccountProxy {}
    property AccountGui account: accounts.defaultAccount
    property bool isRegistered: !!account && !!account.core
                                && account.core.registrationState === ParlovoxEnums.RegistrationState.Ok
    property ChatGui selectedChatGui: null
    property string remoteAddress
    property VariantObject remoteChatObj: remoteAddress !== "" ? UtilsCpp.getChatForAddress(remoteAddress) : null
    property ChatGui remoteChat: remoteChatObj && remoteChatObj.value ? remoteChatObj.value : null
    // The list of the stack's first page, set by that page while it lives.
    property ChatListView chatListView: null
    readonly property AbstractWindow shownWindow: mainItem.Window.window as AbstractWindow
    readonly property SelectedChatView selectedChatView: selectedChatLoader.item as SelectedChatView

    signal openChatRequested(ChatGui chat)
    signal newChatItemOpen

    function goToNewChat() {
        if (!listStackView.currentItem || listStackView.currentItem.objectName !== "newChatItem")
            listStackView.push(newChatItem);
        newChatItemOpen();
    }

    //: "New conversation"
    noItemButtonText: qsTr("chat_start_title")
    //: "No conversation"
    emptyListText: qsTr("chat_empty_title")
    newItemIconSource: AppIcons.plusCircle
    showDefaultItem: {
        const list = chatListView;
        if (!list)
            return false;
        if (list.searchText !== "" || (!!selectedChatView && selectedChatView.messagesLoading))
            return false;
        const top = listStackView.currentItem;
        return !!top && top.objectName === "chatListItem" && list.count === 0 && !list.loading;
    }

    onNoItemButtonPressed: goToNewChat()
    onSelectedChatGuiChanged: {
        if (selectedChatView)
            selectedChatView.chat = selectedChatGui;
        if (selectedChatGui && listStackView.currentItem && listStackView.currentItem.objectName !== "chatListItem")
            listStackView.pop(null);
        showChatOnScreen();
    }
    onVisibleChanged: showChatOnScreen()
    Component.onDestruction: {
        if (AppCpp.currentChat === selectedChatGui)
            AppCpp.currentChat = null;
    }
    onOpenChatRequested: chat => {
        if (chatListView)
            chatListView.chatToSelect = chat;
    }
    onNewChatItemOpen: {
        if (chatListView)
            chatListView.currentIndex = -1;
    }
    onRemoteAddressChanged: console.debug("ChatPage : remote address changed :", remoteAddress)
    onRemoteChatChanged: {
        if (remoteChat && remoteChat.core.state === ParlovoxEnums.ChatRoomState.Created)
            openChatRequested(remoteChat);
    }

    // No message notification for the conversation on screen.
    function showChatOnScreen() {
        AppCpp.currentChat = visible ? selectedChatGui : null;
    }

    Connections {
        target: mainItem.remoteChat ? mainItem.remoteChat.core : null
        function onChatRoomStateChanged() {
            const state = mainItem.remoteChat.core.state;
            if (state === ParlovoxEnums.ChatRoomState.CreationPending) {
                //: "Chat room is being created..."
                mainItem.shownWindow.showLoadingPopup(qsTr("loading_popup_chatroom_creation_pending_message"), false);
                return;
            }
            mainItem.shownWindow.closeLoadingPopup();
            if (state === ParlovoxEnums.ChatRoomState.CreationFailed)
                //: "Error"
                UtilsCpp.showInformationPopup(qsTr("info_popup_error_title"),
                                              //: "Chat room creation failed !"
                                              qsTr("info_popup_chatroom_creation_failed"), false);
        }
    }
    Connections {
        target: AppCpp
        function onDefaultAccountChanged() {
            if (mainItem.selectedChatView)
                mainItem.selectedChatView.chat = null;
        }
    }

    leftPanelContent: Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        Control.StackView {
            id: listStackView

            objectName: "listStackView"
            anchors.fill: parent
            anchors.leftMargin: Utils.getSizeWithScreenRatio(45)
            clip: true
            initialItem: chatListItem
            focus: true
            onActiveFocusChanged: if (activeFocus && currentItem) currentItem.forceActiveFocus()
        }
    }

    rightPanelStackView.initialItem: FocusScope {
        objectName: "chatViewItem"

        BusyIndicator {
            anchors.centerIn: parent
            visible: !!mainItem.selectedChatGui && !mainItem.selectedChatView
            width: Utils.getSizeWithScreenRatio(60)
            height: visible ? Utils.getSizeWithScreenRatio(60) : 0
            indicatorColor: DefaultStyle.main1_500_main
        }
        // Made over the frames after the list shows, so that the list's first frame does not wait for it; a
        // conversation chosen before it is made has it finished at once.
        Loader {
            id: selectedChatLoader

            anchors.fill: parent
            asynchronous: !mainItem.selectedChatGui
            source: "qrc:/qt/qml/Parlovox/view/Page/Form/Chat/SelectedChatView.qml"
            onLoaded: {
                const view = item as SelectedChatView;
                view.objectName = "selectedChatView";
                view.visible = Qt.binding(() => !!view.chat);
                view.chat = mainItem.selectedChatGui;
                // The view went to another conversation by itself (a forward): the list selects it too.
                view.chatChanged.connect(() => {
                    const chat = view.chat;
                    if (chat && (!mainItem.selectedChatGui || chat.core.identifier !== mainItem.selectedChatGui.core.identifier))
                        mainItem.openChatRequested(chat);
                });
            }
        }
    }

    Component {
        id: chatListItem

        FocusScope {
            objectName: "chatListItem"

            property alias listView: chatListView

            Component.onCompleted: mainItem.chatListView = chatListView
            Component.onDestruction: if (mainItem.chatListView === chatListView) mainItem.chatListView = null

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                RowLayout {
                    spacing: Utils.getSizeWithScreenRatio(16)
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(39)
                    Layout.fillHeight: false

                    Text {
                        Layout.fillWidth: true
                        //: "Conversations"
                        text: qsTr("chat_list_title")
                        maximumLineCount: 1
                        color: DefaultStyle.main2_700
                        font.pixelSize: Typography.h2.pixelSize
                        font.weight: Typography.h2.weight
                    }
                    PopupButton {
                        id: chatListMenu

                        objectName: "chatListMenu"
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                        focus: true
                        popup.x: 0
                        KeyNavigation.right: newChatButton
                        KeyNavigation.down: listStackView
                        // Made when the menu first opens, and kept: the page is made anew at each visit.
                        popup.contentItem: ComponentHost {
                            active: false
                            sourceComponent: Component {
                                ColumnLayout {
                                    IconLabelButton {
                                        objectName: "markAllAsReadEntry"
                                        Layout.fillWidth: true
                                        focus: visible
                                        //: "Mark all as read"
                                        text: qsTr("menu_mark_all_as_read")
                                        icon.source: AppIcons.checks
                                        style: ButtonStyle.hoveredBackground
                                        onClicked: {
                                            chatListView.markAllAsRead();
                                            chatListMenu.close();
                                        }
                                    }
                                }
                            }
                        }
                    }
                    Button {
                        id: newChatButton

                        objectName: "newChatButton"
                        style: ButtonStyle.noBackground
                        icon.source: AppIcons.plusCircle
                        icon.width: Utils.getSizeWithScreenRatio(28)
                        icon.height: Utils.getSizeWithScreenRatio(28)
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(28)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
                        KeyNavigation.down: searchBar
                        onClicked: {
                            console.debug("[ChatPage]User: create new chat");
                            mainItem.goToNewChat();
                        }
                    }
                }
                SearchBar {
                    id: searchBar

                    objectName: "chatSearchBar"
                    Layout.fillWidth: true
                    Layout.topMargin: Utils.getSizeWithScreenRatio(18)
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(39)
                    //: "Search for a chat"
                    placeholderText: qsTr("chat_search_in_history")
                    focus: true
                    visible: chatListView.count > 0 || text.length > 0
                    KeyNavigation.up: newChatButton
                    KeyNavigation.down: chatListView
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    ColumnLayout {
                        anchors.fill: parent
                        anchors.rightMargin: Utils.getSizeWithScreenRatio(39)

                        Text {
                            objectName: "chatListEmptyText"
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: Utils.getSizeWithScreenRatio(137)
                            visible: chatListView.count === 0 && !chatListView.loading
                            //: "No result…" / "No conversation in history"
                            text: searchBar.text.length > 0 ? qsTr("list_filter_no_result_found") : qsTr("chat_list_empty_history")
                            font.pixelSize: Typography.h4.pixelSize
                            font.weight: Typography.h4.weight
                        }
                        ChatListView {
                            id: chatListView

                            objectName: "chatListView"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.topMargin: Utils.getSizeWithScreenRatio(39)
                            chatProxy.model: AppCpp.chats
                            searchBar: searchBar
                            Control.ScrollBar.vertical: chatListScrollBar
                            onCurrentChatGuiChanged: mainItem.selectedChatGui = currentChatGui
                            onResearchDone: searchBar.forceActiveFocus()
                        }
                    }
                    ScrollBar {
                        id: chatListScrollBar

                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        anchors.right: parent.right
                        anchors.rightMargin: Utils.getSizeWithScreenRatio(8)
                        visible: chatListView.contentHeight > parent.height
                        active: visible
                        policy: Control.ScrollBar.AsNeeded
                    }
                }
            }
        }
    }

    Component {
        id: groupChatItem

        GroupCreationFormLayout {
            id: groupChatForm

            property VariantObject groupChatObj: null
            property ChatGui groupChat: groupChatObj && groupChatObj.value ? groupChatObj.value : null

            objectName: "groupChatItem"
            //: "New group"
            formTitle: qsTr("chat_start_group_chat_title")
            //: "Create"
            createGroupButtonText: qsTr("chat_action_start_group_chat")
            // Made by the form's loader, which takes no component bound to this file.
            participantsFormComponent: Qt.createComponent("qrc:/qt/qml/Parlovox/view/Page/Form/Meeting/AddParticipantsForm.qml")
            Control.StackView.onActivated: addParticipantsLayout.forceActiveFocus()
            onReturnRequested: {
                listStackView.pop();
                if (listStackView.currentItem)
                    listStackView.currentItem.forceActiveFocus();
            }
            // Every check runs, so that each fault shows at once.
            onGroupCreationRequested: {
                let failed = false;
                if (groupName.text.length === 0) {
                    //: "A name must be set for the group"
                    groupNameItem.errorMessage = qsTr("group_chat_error_must_have_name");
                    failed = true;
                }
                if (addParticipantsLayout.selectedParticipantsCount === 0) {
                    //: "Error" / "Please select at least one participant"
                    UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("group_chat_error_no_participant"), false);
                    failed = true;
                }
                if (!mainItem.isRegistered) {
                    //: "You are not connected"
                    UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("group_call_error_not_connected"), false);
                    failed = true;
                }
                if (failed)
                    return;
                console.debug("Create group chat");
                //: "Chat creation pending…"
                mainItem.shownWindow.showLoadingPopup(qsTr("chat_creation_in_progress"), true, function () {
                    if (groupChatForm.groupChat)
                        groupChatForm.groupChat.core.lDelete();
                    mainItem.shownWindow.closeLoadingPopup();
                });
                groupChatObj = UtilsCpp.createGroupChat(groupName.text, addParticipantsLayout.selectedParticipants);
            }
            onGroupChatChanged: {
                if (groupChat && groupChat.core.state === ParlovoxEnums.ChatRoomState.Created) {
                    mainItem.shownWindow.closeLoadingPopup();
                    mainItem.selectedChatGui = groupChat;
                }
            }

            Connections {
                target: groupChatForm.groupChat ? groupChatForm.groupChat.core : null
                function onChatRoomStateChanged() {
                    const chat = groupChatForm.groupChat;
                    const state = chat.core.state;
                    if (state === ParlovoxEnums.ChatRoomState.Created) {
                        mainItem.shownWindow.closeLoadingPopup();
                        mainItem.selectedChatGui = chat;
                    } else if (state === ParlovoxEnums.ChatRoomState.CreationFailed) {
                        mainItem.shownWindow.closeLoadingPopup();
                        //: "Creation failed"
                        mainItem.shownWindow.showInformationPopup(qsTr("information_popup_error_title"), qsTr("information_popup_chat_creation_failed_message"), false);
                        chat.core.lDelete();
                    }
                }
            }
        }
    }

    Component {
        id: newChatItem

        FocusScope {
            objectName: "newChatItem"

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                RowLayout {
                    spacing: Utils.getSizeWithScreenRatio(10)

                    Button {
                        objectName: "newChatBackButton"
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                        style: ButtonStyle.noBackground
                        icon.source: AppIcons.leftArrow
                        focus: true
                        KeyNavigation.down: listStackView
                        onClicked: {
                            listStackView.pop();
                            listStackView.forceActiveFocus();
                        }
                    }
                    Text {
                        //: "New conversation"
                        text: qsTr("chat_action_start_new_chat")
                        color: DefaultStyle.main2_700
                        font.pixelSize: Typography.h2m.pixelSize
                        font.weight: Typography.h2m.weight
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }
                NewChatForm {
                    objectName: "newChatForm"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(8)
                    Layout.topMargin: Utils.getSizeWithScreenRatio(18)
                    startGroupButtonVisible: !!mainItem.account && !!mainItem.account.core
                                             && mainItem.account.core.conferenceFactoryAddress !== ""
                    onGroupCreationRequested: {
                        console.debug("groupe call requested");
                        listStackView.push(groupChatItem);
                    }
                    onContactClicked: contact => {
                        if (!contact)
                            return;
                        mainItem.remoteAddress = "";
                        mainItem.remoteAddress = contact.core.defaultAddress;
                    }
                }
            }
        }
    }
}
