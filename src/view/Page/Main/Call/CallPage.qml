pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Parlovox
import UtilsCpp
import SettingsCpp

// The Calls tab: the history with its search on the left, a new call or a group call in its place, and the
// calls with the selected correspondent on the right.
AbstractMainPage {
    id: mainItem

    property var selectedRowHistoryGui
    property AccountProxy accounts: AccountProxy {
        id: accountProxy
    }
    property AccountGui account: accountProxy.defaultAccount
    property bool isRegistered: !!account && !!account.core
                                && account.core.registrationState === ParlovoxEnums.RegistrationState.Ok
    property alias numericPadPopup: numericPadPopupItem
    // The history pane, once made: its list and search, for the page's empty state and the delete-all dialog.
    property CallHistoryListView historyList: null
    property string historySearchText: ""

    signal listViewUpdated
    signal goToCallForwardSettings
    signal createCallFromSearchBarRequested
    signal createContactRequested(string name, string address)
    // The page itself opens its pad from its own button; this request comes from the main layout for whoever listens.
    signal openNumPadRequest

    noItemButtonText: qsTr("history_call_start_title")
    emptyListText: qsTr("call_history_empty_title")
    newItemIconSource: AppIcons.newCall
    // A page made over a filled history has its row before the panel has its first page: that page is the row's.
    rightPanelStackView.initialItem: selectedRowHistoryGui ? contactDetailComp : emptySelection
    rightPanelStackView.width: Utils.getSizeWithScreenRatio(360)
    showDefaultItem: listStackView.currentItem !== null && listStackView.currentItem.objectName === "historyListItem"
                     && historyList !== null && historySearchText.length === 0 && !historyList.loading
                     && historyList.count === 0
    onNoItemButtonPressed: goToNewCall()
    onVisibleChanged: if (!visible) goToCallHistory()
    onSelectedRowHistoryGuiChanged: {
        if (rightPanelStackView.depth > 0)
            rightPanelStackView.replace(selectedRowHistoryGui ? contactDetailComp : emptySelection,
                                        Control.StackView.Immediate);
    }

    function goToNewCall() {
        if (listStackView.currentItem && listStackView.currentItem.objectName !== "newCallItem")
            listStackView.push(newCallItem);
    }
    function goToCallHistory() {
        if (listStackView.currentItem && listStackView.currentItem.objectName !== "historyListItem")
            listStackView.replace(historyListItem);
    }

    Dialog {
        id: deleteHistoryPopup
        width: Utils.getSizeWithScreenRatio(637)
        title: qsTr("history_dialog_delete_all_call_logs_title")
        text: qsTr("history_dialog_delete_all_call_logs_message")
        onAccepted: if (mainItem.historyList) mainItem.historyList.model.removeAllEntries()
    }
    Dialog {
        id: deleteForUserPopup
        width: Utils.getSizeWithScreenRatio(637)
        title: qsTr("history_dialog_delete_call_logs_title")
        text: qsTr("history_dialog_delete_call_logs_message")
    }

    leftPanelContent: Item {
        id: leftPanel
        Layout.fillWidth: true
        Layout.fillHeight: true

        Control.StackView {
            id: listStackView
            objectName: "listStackView"
            anchors.fill: parent
            anchors.leftMargin: Utils.getSizeWithScreenRatio(45)
            clip: true
            initialItem: historyListItem
            focus: true
            onActiveFocusChanged: if (activeFocus && currentItem) currentItem.forceActiveFocus()
        }
        Item {
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: Utils.getSizeWithScreenRatio(402)
            NumericPadPopup {
                id: numericPadPopupItem
                width: parent.width
                height: parent.height
                visible: false
                onLaunchCall: mainItem.createCallFromSearchBarRequested()
            }
        }
    }

    Component {
        id: historyListItem
        FocusScope {
            objectName: "historyListItem"
            Component.onCompleted: mainItem.historyList = historyListView
            Component.onDestruction: {
                if (mainItem.historyList === historyListView)
                    mainItem.historyList = null
            }
            Binding {
                target: mainItem
                property: "historySearchText"
                value: searchBar.text
            }
            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                RowLayout {
                    id: titleCallLayout
                    spacing: Utils.getSizeWithScreenRatio(16)
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(39)
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("call_history_call_list_title")
                        maximumLineCount: 1
                        color: DefaultStyle.main2_700
                        font.pixelSize: Typography.h2.pixelSize
                        font.weight: Typography.h2.weight
                    }
                    PopupButton {
                        id: removeHistory
                        objectName: "removeHistory"
                        focus: true
                        popUpTitle: qsTr("call_history_list_options_accessible_name")
                        KeyNavigation.right: newCallButton
                        KeyNavigation.down: listStackView
                        popup.x: 0
                        popup.contentItem: ColumnLayout {
                            IconLabelButton {
                                objectName: "deleteAllHistory"
                                Layout.fillWidth: true
                                focus: visible
                                text: qsTr("menu_delete_history")
                                icon.source: AppIcons.trashCan
                                style: ButtonStyle.hoveredBackgroundRed
                                onClicked: {
                                    removeHistory.close();
                                    deleteHistoryPopup.open();
                                }
                            }
                        }
                    }
                    Button {
                        id: newCallButton
                        objectName: "newCallButton"
                        style: ButtonStyle.noBackground
                        icon.source: AppIcons.newCall
                        icon.width: Utils.getSizeWithScreenRatio(28)
                        icon.height: Utils.getSizeWithScreenRatio(28)
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(34)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(34)
                        KeyNavigation.left: removeHistory
                        KeyNavigation.down: listStackView
                        Accessible.name: qsTr("create_new_call_accessible_name")
                        onClicked: {
                            console.debug("[CallPage]User: create new call");
                            listStackView.push(newCallItem);
                        }
                    }
                }
                SearchBar {
                    id: searchBar
                    objectName: "historySearchBar"
                    Layout.fillWidth: true
                    Layout.topMargin: Utils.getSizeWithScreenRatio(18)
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(39)
                    placeholderText: qsTr("call_search_in_history")
                    focus: true
                    visible: historyListView.count > 0 || text.length > 0
                    KeyNavigation.up: newCallButton
                    KeyNavigation.down: historyListView
                }
                Rectangle {
                    id: callForwardBanner

                    objectName: "callForwardBanner"
                    readonly property string forwardAddress: SettingsCpp.callForwardToAddress || ""
                    visible: forwardAddress.length > 0
                    Layout.fillWidth: true
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(40)
                    Layout.topMargin: Utils.getSizeWithScreenRatio(18)
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(39)
                    color: "transparent"
                    radius: Utils.getSizeWithScreenRatio(25)
                    border.width: Utils.getSizeWithScreenRatio(2)
                    border.color: DefaultStyle.warning_500_main
                    RowLayout {
                        anchors.centerIn: parent
                        spacing: Utils.getSizeWithScreenRatio(10)
                        EffectImage {
                            imageSource: AppIcons.callForward
                            colorizationColor: DefaultStyle.warning_500_main
                            Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
                            Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
                        }
                        Text {
                            objectName: "callForwardText"
                            color: DefaultStyle.warning_500_main
                            font: Typography.p1
                            text: qsTr("call_forward_to_address_info")
                                  + (callForwardBanner.forwardAddress === "voicemail"
                                     ? qsTr("call_forward_to_address_info_voicemail") : callForwardBanner.forwardAddress)
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: mainItem.goToCallForwardSettings()
                    }
                }
                Item {
                    id: listArea
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    ColumnLayout {
                        anchors.fill: parent
                        anchors.rightMargin: Utils.getSizeWithScreenRatio(39)
                        spacing: 0
                        Text {
                            objectName: "emptyHistoryText"
                            visible: historyListView.count === 0 && !historyListView.loading
                            Layout.alignment: Qt.AlignHCenter
                            Layout.topMargin: Utils.getSizeWithScreenRatio(137)
                            text: searchBar.text.length > 0 ? qsTr("list_filter_no_result_found")
                                                            : qsTr("history_list_empty_history")
                            font.pixelSize: Typography.h4.pixelSize
                            font.weight: Typography.h4.weight
                        }
                        CallHistoryListView {
                            id: historyListView
                            objectName: "historyListView"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.topMargin: Utils.getSizeWithScreenRatio(38)
                            searchBar: searchBar
                            Control.ScrollBar.vertical: scrollbar
                            Connections {
                                target: mainItem
                                function onListViewUpdated() {
                                    historyListView.model.reload();
                                }
                            }
                            onCurrentIndexChanged: mainItem.selectedRowHistoryGui = model.getAt(currentIndex)
                            onCountChanged: mainItem.selectedRowHistoryGui = model.getAt(currentIndex)
                        }
                    }
                    ScrollBar {
                        id: scrollbar
                        objectName: "historyScrollBar"
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        anchors.right: parent.right
                        anchors.rightMargin: Utils.getSizeWithScreenRatio(8)
                        policy: Control.ScrollBar.AsNeeded
                        visible: historyListView.contentHeight > listArea.height
                        active: visible
                    }
                }
            }
        }
    }

    Component {
        id: newCallItem
        FocusScope {
            objectName: "newCallItem"
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0
            Control.StackView.onActivated: callContactsList.forceActiveFocus()
            Connections {
                target: mainItem
                function onCreateCallFromSearchBarRequested() {
                    UtilsCpp.createCall(callContactsList.searchBar.text);
                }
            }
            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                RowLayout {
                    spacing: Utils.getSizeWithScreenRatio(10)
                    Button {
                        objectName: "newCallBackButton"
                        icon.source: AppIcons.leftArrow
                        icon.width: Utils.getSizeWithScreenRatio(24)
                        icon.height: Utils.getSizeWithScreenRatio(24)
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                        style: ButtonStyle.noBackground
                        focus: true
                        KeyNavigation.down: listStackView
                        Accessible.name: qsTr("return_to_call_history_accessible_name")
                        onClicked: {
                            console.debug("[CallPage]User: return to call history");
                            listStackView.pop();
                            listStackView.forceActiveFocus();
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("call_action_start_new_call")
                        color: DefaultStyle.main2_700
                        font.pixelSize: Typography.h2.pixelSize
                        font.weight: Typography.h2.weight
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }
                NewCallForm {
                    id: callContactsList
                    objectName: "newCallForm"
                    Layout.topMargin: Utils.getSizeWithScreenRatio(18)
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    focus: true
                    numPadPopup: numericPadPopupItem
                    groupCallVisible: true
                    searchBarColor: DefaultStyle.grey_100
                    onContactClicked: contact => { if (mainWindow.startCallWithContact) mainWindow.startCallWithContact(contact, false, callContactsList); }
                    onGroupCreationRequested: {
                        console.debug("groupe call requetsed");
                        listStackView.push(groupCallItem);
                    }
                    // Return or Enter that the search field leaves unused calls the address typed there.
                    Keys.onReturnPressed: UtilsCpp.createCall(callContactsList.searchBar.text)
                    Keys.onEnterPressed: UtilsCpp.createCall(callContactsList.searchBar.text)
                }
            }
        }
    }

    Component {
        id: groupCallItem
        GroupCreationFormLayout {
            id: groupCallForm
            objectName: "groupCallItem"
            formTitle: qsTr("call_start_group_call_title")
            createGroupButtonText: qsTr("call_action_start_group_call")
            onReturnRequested: {
                listStackView.pop();
                if (listStackView.currentItem)
                    listStackView.currentItem.forceActiveFocus();
            }
            participantsFormComponent: Qt.createComponent("qrc:/qt/qml/Parlovox/view/Page/Form/Meeting/AddParticipantsForm.qml")
            Control.StackView.onActivated: addParticipantsLayout.forceActiveFocus()
            onGroupCreationRequested: {
                if (groupName.text.length === 0)
                    UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
                                                  qsTr("group_call_error_must_have_name"), false);
                else if (!mainItem.isRegistered)
                    UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
                                                  qsTr("group_call_error_not_connected"), false);
                else
                    UtilsCpp.createGroupCall(groupName.text, addParticipantsLayout.selectedParticipants);
            }
        }
    }

    Component {
        id: emptySelection
        Item {
            objectName: "emptySelection"
        }
    }

    Component {
        id: contactDetailComp
        CallDetailPane {
            page: mainItem
            callHistoryGui: mainItem.selectedRowHistoryGui ? mainItem.selectedRowHistoryGui : null
            deletePopup: deleteForUserPopup
        }
    }
}
