pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// The main screen once an account exists: the navigation tabs on the left, the top bar, and the page of the
// selected tab, over which a contextual page (settings, account settings, help) can be laid.
Item {
    id: mainItem

    property Item contextualMenuOpenedComponent: null
    property var contextualPagesObject: null
    // Set once the tab bar has taken the saved tab: on its way there it passes the first tab, whose page the
    // page area would otherwise make and drop again.
    property bool tabChosen: false

    signal addAccountRequest
    signal openNewCallRequest
    signal callCreated
    signal openCallHistory
    signal openNumPadRequest
    signal displayContactRequested(string contactAddress)
    signal displayChatRequested(string contactAddress)
    signal openChatRequested(var chat)
    signal createContactRequested(string name, string address)
    signal scheduleMeetingRequested(string subject, var addresses)
    signal accountRemoved

    function goToNewCall(): void {
        tabbar.currentIndex = 0;
        openNewCallRequest();
    }

    function goToCallHistory(): void {
        tabbar.currentIndex = 0;
        openCallHistory();
    }

    function displayContactPage(contactAddress: string): void {
        tabbar.currentIndex = 1;
        displayContactRequested(contactAddress);
    }

    function displayChatPage(contactAddress: string): void {
        tabbar.currentIndex = 2;
        displayChatRequested(contactAddress);
    }

    function openChat(chat: var): void {
        tabbar.currentIndex = 2;
        openChatRequested(chat);
    }

    function createContact(name: string, address: string): void {
        tabbar.currentIndex = 1;
        createContactRequested(name, address);
    }

    // Variant arguments, as native code also asks for a meeting.
    function scheduleMeeting(subject: var, addresses: var): void {
        tabbar.currentIndex = 3;
        scheduleMeetingRequested(subject, addresses);
    }

    function openContextualMenuComponent(component: Item): void {
        if (contextualMenuOpenedComponent && contextualMenuOpenedComponent !== component) {
            mainStackView.pop();
            contextualMenuOpenedComponent.destroy();
            contextualMenuOpenedComponent = null;
        }
        if (!contextualMenuOpenedComponent) {
            mainStackView.push(component);
            contextualMenuOpenedComponent = component;
        }
        topRow.settingsMenuButton.popup.close();
    }

    function closeContextualMenuComponent(): void {
        mainStackView.pop();
        if (contextualMenuOpenedComponent)
            contextualMenuOpenedComponent.destroy();
        contextualMenuOpenedComponent = null;
    }

    // The settings, account settings and help pages, whose types are loaded at the first of them opened.
    function contextualPages(): var {
        if (!contextualPagesObject) {
            const component = Qt.createComponent("MainLayoutContextualPages.qml");
            contextualPagesObject = component.createObject(mainItem, {
                "layout": mainItem
            });
            if (!contextualPagesObject)
                console.warn("The main layout's contextual pages could not be made: " + component.errorString());
        }
        return contextualPagesObject;
    }

    function openAccountSettings(account: AccountGui): void {
        var page = contextualPages().accountSettingsPage.createObject(parent, {
            "account": account
        });
        openContextualMenuComponent(page);
    }

    function createSettingsPage(defaultIndex: var): Item {
        return contextualPages().settingsPage.createObject(parent, defaultIndex === undefined ? {} : {
            "defaultIndex": defaultIndex
        });
    }

    function createHelpPage(): Item {
        return contextualPages().helpPage.createObject(parent);
    }

    AccountProxy {
        id: accountProxy

        onDefaultAccountChanged: {
            if (tabbar.currentIndex === 0 && defaultAccount && defaultAccount.core)
                defaultAccount.core.lResetMissedCalls();
        }
    }

    CallProxy {
        id: callsModel

        sourceModel: AppCpp.calls
    }

    Item {
        anchors.fill: parent

        // Names the call in progress over the pages; a click brings its calls window forward.
        Popup {
            id: currentCallNotif

            objectName: "currentCallNotif"
            property CallGui currentCall: callsModel.currentCall
            property string remoteName: currentCall ? currentCall.core.remoteName : ""

            background: Item {}
            closePolicy: Control.Popup.NoAutoClose
            visible: !!currentCall && currentCall.core.state !== ParlovoxEnums.CallState.Idle
                     && currentCall.core.state !== ParlovoxEnums.CallState.IncomingReceived
                     && currentCall.core.state !== ParlovoxEnums.CallState.PushIncomingReceived
            x: mainItem.width / 2 - width / 2
            y: contentItem.height / 2
            contentItem: MediumButton {
                objectName: "currentCallButton"
                style: ButtonStyle.toast
                text: currentCallNotif.currentCall
                      ? (currentCallNotif.currentCall.core.conference
                         ? qsTr("call_banner_meeting_in_progress") + currentCallNotif.currentCall.core.conference.core.subject
                         : qsTr("call_banner_call_in_progress") + currentCallNotif.remoteName)
                      : qsTr("call_banner_generic")
                onClicked: {
                    var callsWindow = UtilsCpp.getOrCreateCallsWindow(currentCallNotif.currentCall);
                    UtilsCpp.smartShowWindow(callsWindow);
                }
            }
        }

        RowLayout {
            anchors.fill: parent
            anchors.topMargin: Utils.getSizeWithScreenRatio(25)
            spacing: 0

            VerticalTabBar {
                id: tabbar

                objectName: "tabbar"
                Layout.fillHeight: true
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(82)
                defaultAccount: accountProxy.defaultAccount
                model: [
                    {
                        "icon": AppIcons.phone,
                        "selectedIcon": AppIcons.phoneSelected,
                        "label": qsTr("bottom_navigation_calls_label"),
                        "accessibilityLabel": qsTr("open_calls_page_accessible_name")
                    },
                    {
                        "icon": AppIcons.adressBook,
                        "selectedIcon": AppIcons.adressBookSelected,
                        "label": qsTr("bottom_navigation_contacts_label"),
                        "accessibilityLabel": qsTr("open_contacts_page_accessible_name")
                    },
                    {
                        "icon": AppIcons.chatTeardropText,
                        "selectedIcon": AppIcons.chatTeardropTextSelected,
                        "label": qsTr("bottom_navigation_conversations_label"),
                        "accessibilityLabel": qsTr("open_conversations_page_accessible_name"),
                        "visible": !SettingsCpp.disableChatFeature
                    },
                    {
                        "icon": AppIcons.videoconference,
                        "selectedIcon": AppIcons.videoconferenceSelected,
                        "label": qsTr("bottom_navigation_meetings_label"),
                        "accessibilityLabel": qsTr("open_contact_page_accessible_name"),
                        "visible": !SettingsCpp.disableMeetingsFeature
                    }
                ]

                onCurrentIndexChanged: {
                    if (currentIndex === -1 || currentIndex >= visibleCount)
                        return;
                    if (currentIndex === 0 && accountProxy.defaultAccount && accountProxy.defaultAccount.core)
                        accountProxy.defaultAccount.core.lResetMissedCalls();
                    if (mainItem.contextualMenuOpenedComponent) {
                        // Ending the hold gives back the tab of before: the tab just chosen wins over it.
                        var chosen = currentIndex;
                        mainItem.closeContextualMenuComponent();
                        currentIndex = chosen;
                    }
                }
                onCountChanged: {
                    if (currentIndex >= count)
                        currentIndex = 0;
                }
                Keys.onRightPressed: event => {
                    mainStackView.currentItem.forceActiveFocus();
                    event.accepted = false;
                }
                Component.onCompleted: {
                    // Read first: the first button made becomes the current tab, and the page area saves it.
                    var saved = SettingsCpp.getLastActiveTabIndex();
                    if (SettingsCpp.shortcutCount > 0) {
                        var entries = model;
                        var shortcuts = SettingsCpp.shortcuts;
                        for (var i = 0; i < shortcuts.length; ++i) {
                            entries.push({
                                "icon": shortcuts[i].icon,
                                "selectedIcon": shortcuts[i].icon,
                                "label": shortcuts[i].name,
                                "colored": true,
                                "link": shortcuts[i].link
                            });
                        }
                        model = entries;
                    }
                    initButtons();
                    currentIndex = saved;
                    updateVisibleCount();
                    if (currentIndex === -1 || currentIndex >= visibleCount)
                        currentIndex = 0;
                    mainItem.tabChosen = true;
                }

                Binding on currentIndex {
                    when: !!mainItem.contextualMenuOpenedComponent
                    value: -1
                }
            }
            ColumnLayout {
                spacing: 0

                MainTopBar {
                    id: topRow

                    Layout.fillWidth: true
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(50)
                    Layout.leftMargin: Utils.getSizeWithScreenRatio(45)
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(41)
                    layout: mainItem
                    accountProxy: accountProxy
                }

                Component {
                    id: mainStackLayoutComponent

                    StackLayout {
                        id: mainStackLayout

                        property int _currentIndex: mainItem.tabChosen ? tabbar.currentIndex : -1
                        // The tab whose page is made, set after the layout shows that tab so the page is made shown.
                        // The layout shows its first child until it is given another index: pages that followed its
                        // own index would make the calls page at every start.
                        property int shownTab: -1

                        objectName: "mainStackLayout"
                        // Links open in the desktop's handler and leave the page shown; -1 (a contextual page
                        // holds the tabs) keeps the page under it.
                        function showTab(): void {
                            if (count === 0)
                                return;
                            if (_currentIndex >= count) {
                                var entry = tabbar.model[_currentIndex];
                                if (entry && entry.link) {
                                    Qt.openUrlExternally(entry.link);
                                    return;
                                }
                            }
                            if (_currentIndex >= 0) {
                                currentIndex = _currentIndex;
                                shownTab = _currentIndex;
                                SettingsCpp.setLastActiveTabIndex(currentIndex);
                            }
                        }

                        on_CurrentIndexChanged: showTab()
                        // When made after the tab bar chose its tab: show that page, already saved.
                        Component.onCompleted: {
                            if (_currentIndex >= 0 && _currentIndex < count) {
                                currentIndex = _currentIndex;
                                shownTab = _currentIndex;
                            }
                        }
                        onActiveFocusChanged: {
                            if (activeFocus && currentIndex >= 0)
                                children[currentIndex].forceActiveFocus();
                        }

                        // Each tab's page loads its types when the tab is first shown, not with the layout.
                        Loader {
                            id: callPageLoader

                            objectName: "callPage"
                            active: mainStackLayout.shownTab === 0
                            source: "qrc:/qt/qml/Parlovox/view/Page/Main/Call/CallPage.qml"
                            // The search bar's dial-pad button opens this page's pad.
                            onLoaded: topRow.magicSearchBar.numericPadPopup = (item as CallPage).numericPadPopup

                            Connections {
                                target: callPageLoader.item
                                function onCreateContactRequested(name: string, address: string): void {
                                    mainItem.createContact(name, address);
                                }
                                function onGoToCallForwardSettings(): void {
                                    mainItem.openContextualMenuComponent(mainItem.createSettingsPage(1));
                                }
                            }
                            Connections {
                                target: callPageLoader.item ? mainItem : null
                                function onOpenNewCallRequest(): void {
                                    (callPageLoader.item as CallPage).goToNewCall();
                                }
                                function onCallCreated(): void {
                                    (callPageLoader.item as CallPage).goToCallHistory();
                                }
                                function onOpenCallHistory(): void {
                                    (callPageLoader.item as CallPage).goToCallHistory();
                                }
                                function onOpenNumPadRequest(): void {
                                    (callPageLoader.item as CallPage).openNumPadRequest();
                                }
                            }
                        }
                        Loader {
                            id: contactPageLoader

                            objectName: "contactPage"
                            active: mainStackLayout.shownTab === 1
                            source: "qrc:/qt/qml/Parlovox/view/Page/Main/Contact/ContactPage.qml"

                            Connections {
                                target: contactPageLoader.item ? mainItem : null
                                function onDisplayContactRequested(contactAddress: string): void {
                                    (contactPageLoader.item as ContactPage).initialFriendToDisplay = contactAddress;
                                }
                                // Once the page just made for it is laid out: an editor pushed while the
                                // page is being made keeps the sizes its frame had then.
                                function onCreateContactRequested(name: string, address: string): void {
                                    Qt.callLater((contactPageLoader.item as ContactPage).createContact, name, address);
                                }
                            }
                        }
                        Loader {
                            id: chatPageLoader

                            objectName: "chatPage"
                            active: mainStackLayout.shownTab === 2
                            source: "qrc:/qt/qml/Parlovox/view/Page/Main/Chat/ChatPage.qml"

                            Connections {
                                target: chatPageLoader.item ? mainItem : null
                                function onDisplayChatRequested(contactAddress: string): void {
                                    const page = chatPageLoader.item as ChatPage;
                                    page.remoteAddress = "";
                                    page.remoteAddress = contactAddress;
                                }
                                function onOpenChatRequested(chat: var): void {
                                    (chatPageLoader.item as ChatPage).openChatRequested(chat);
                                }
                            }
                        }
                        Loader {
                            id: meetingPageLoader

                            objectName: "meetingPage"
                            active: mainStackLayout.shownTab === 3
                            source: "qrc:/qt/qml/Parlovox/view/Page/Main/Meeting/MeetingPage.qml"

                            Connections {
                                target: meetingPageLoader.item ? mainItem : null
                                function onScheduleMeetingRequested(subject: string, addresses: var): void {
                                    (meetingPageLoader.item as MeetingPage).createPreFilledMeeting(subject, addresses);
                                }
                            }
                        }
                    }
                }
                Control.StackView {
                    id: mainStackView

                    objectName: "mainStackView"
                    Layout.topMargin: Utils.getSizeWithScreenRatio(24)
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    initialItem: mainStackLayoutComponent
                    pushEnter: noTransition
                    pushExit: noTransition
                    popEnter: noTransition
                    popExit: noTransition

                    Transition {
                        id: noTransition

                        PropertyAnimation {
                            property: "opacity"
                            from: 1
                            to: 1
                            duration: 0
                        }
                    }
                }
            }
        }
    }
}
