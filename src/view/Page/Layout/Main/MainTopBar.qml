pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp
import ConstantsCpp

// The top row of the main layout: the search bar, the do-not-disturb and voicemail indicators, the account button
// with the account list, and the application-options menu.
RowLayout {
    id: mainItem

    required property var layout
    required property AccountProxy accountProxy
    property alias magicSearchBar: magicSearchBar
    property alias settingsMenuButton: settingsMenuButton
    property alias avatarButton: avatarButton

    spacing: Utils.getSizeWithScreenRatio(25)

    Connections {
        target: mainItem.layout

        function onCallCreated(): void {
            magicSearchBar.focus = false;
            magicSearchBar.clearText();
        }
    }

    SearchBar {
        id: magicSearchBar

        objectName: "magicSearchBar"
        Layout.fillWidth: true
        placeholderText: qsTr("searchbar_placeholder_text").arg(SettingsCpp.disableChatFeature ? "…" : qsTr("searchbar_placeholder_text_chat_feature_enabled"))
        focusedBorderColor: DefaultStyle.main1_500_main
        numericPadButton.visible: text.length === 0
        numericPadButton.checkable: false
        handleNumericPadPopupButtonsPressed: false
        KeyNavigation.down: listPopup.results
        KeyNavigation.up: listPopup.results
        onOpenNumericPadRequested: mainItem.layout.goToNewCall()
        onTextChanged: {
            if (text.length > 0)
                listPopup.open();
            else
                listPopup.close();
        }
        // Return or Enter calls the first result, without video; every key goes on.
        Keys.onPressed: event => {
            event.accepted = false;
            const first = listPopup.results ? listPopup.results.getFirstContact() : null;
            if ((event.key === Qt.Key_Enter || event.key === Qt.Key_Return) && first && first.searchResultItem) {
                console.log("Enter pressed from magic search bar, calling", first.searchResultItem.core.defaultAddress);
                (mainItem.Window.window as MainWindow).startCallWithContact(first.searchResultItem, false);
            }
        }

        Popup {
            id: listPopup

            property real maxHeight: Utils.getSizeWithScreenRatio(400)
            // Made at the first search and kept: closed, the results held a fifth of the layout's objects.
            readonly property AllContactListView results: resultsHost.item as AllContactListView

            objectName: "listPopup"
            width: magicSearchBar.width
            height: Math.min(results ? results.contentHeight : 0, maxHeight) + topPadding + bottomPadding
            y: magicSearchBar.height
            topPadding: Utils.getSizeWithScreenRatio(20)
            bottomPadding: Utils.getSizeWithScreenRatio(results && results.haveContacts ? 20 : 10)
            leftPadding: Utils.getSizeWithScreenRatio(20)
            rightPadding: Utils.getSizeWithScreenRatio(8)
            visible: magicSearchBar.text.length > 0
            closePolicy: Control.Popup.CloseOnEscape | Control.Popup.CloseOnPressOutside

            // Not deferred: the shadow follows the card by name.
            background: listPopupFace
            readonly property Item _listPopupFace: Item {
                id: listPopupFace

                anchors.fill: parent

                Rectangle {
                    id: popupBg

                    anchors.fill: parent
                    radius: Utils.getSizeWithScreenRatio(16)
                    color: DefaultStyle.grey_0
                    border.color: DefaultStyle.main1_500_main
                    border.width: listPopup.results && listPopup.results.activeFocus ? 2 : 0
                }
                // The soft shadow the other cards draw, made while the results show. Hosts, not loaders, in this
                // file: its components are bound to it.
                ComponentHost {
                    objectName: "shadow"
                    anchors.fill: popupBg
                    active: listPopup.visible
                    opacity: 0.1
                    sourceComponent: ShadowEffect {
                        source: popupBg
                        transparentBorder: true
                        radius: 3.2
                        samples: 9
                        color: DefaultStyle.grey_1000
                    }
                }
            }

            contentItem: resultsHost
            readonly property Item _resultsHost: ComponentHost {
                id: resultsHost

                active: false
                sourceComponent: Component {
                    AllContactListView {
                        objectName: "searchResults"
                        itemsRightMargin: Utils.getSizeWithScreenRatio(5)
                        showInitials: false
                        showContactMenu: false
                        showActions: true
                        showFavorites: false
                        selectionEnabled: false
                        searchOnEmpty: false
                        sectionsPixelSize: Typography.p2.pixelSize
                        sectionsWeight: Typography.p2.weight
                        searchBarText: magicSearchBar.text
                        // A conversation opened from the results leaves the search as a call placed does.
                        onContactActionTaken: {
                            magicSearchBar.focus = false;
                            magicSearchBar.clearText();
                        }
                    }
                }
            }

            Connections {
                target: listPopup

                function onAboutToShow(): void {
                    resultsHost.active = true;
                }
            }
        }
    }
    RowLayout {
        spacing: Utils.getSizeWithScreenRatio(10)

        // The do-not-disturb bell is made only while do-not-disturb is on.
        ComponentHost {
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
            active: SettingsCpp.dnd
            visible: active
            sourceComponent: Component {
                PopupButton {
                    id: deactivateDndButton

                    objectName: "deactivateDndButton"
                    popup.padding: Utils.getSizeWithScreenRatio(14)
                    popUpTitle: qsTr("do_not_disturb_accessible_name")
                    contentItem: EffectImage {
                        imageSource: AppIcons.bellDnd
                        Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
                        width: Utils.getSizeWithScreenRatio(32)
                        height: Utils.getSizeWithScreenRatio(32)
                        fillMode: Image.PreserveAspectFit
                        colorizationColor: DefaultStyle.main1_500_main
                    }
                    popup.contentItem: ColumnLayout {
                        IconLabelButton {
                            objectName: "disableDndButton"
                            Layout.fillWidth: true
                            focus: visible
                            icon.source: AppIcons.bellDnd
                            icon.width: Utils.getSizeWithScreenRatio(32)
                            icon.height: Utils.getSizeWithScreenRatio(32)
                            text: qsTr("contact_presence_status_disable_do_not_disturb")
                            onClicked: {
                                deactivateDndButton.popup.close();
                                SettingsCpp.dnd = false;
                            }
                        }
                    }
                }
            }
        }
        Voicemail {
            id: voicemail

            objectName: "voicemail"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(42)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(36)
            visible: false

            // Sums the accounts' waiting messages; runs on their flag and address notices, not on a count alone.
            function updateCumulatedMwi(): void {
                let count = 0;
                let waiting = false;
                let supported = false;
                for (let index = 0; index < mainItem.accountProxy.count; ++index) {
                    const account = mainItem.accountProxy.getAt(index);
                    if (!account || !account.core)
                        continue;
                    count += account.core.voicemailCount;
                    waiting = waiting || account.core.showMwi;
                    supported = supported || account.core.voicemailAddress.length > 0;
                }
                showMwi = waiting;
                voicemailCount = count;
                visible = waiting || supported;
            }

            Component.onCompleted: updateCumulatedMwi()
            onClicked: {
                if (mainItem.accountProxy.count > 1) {
                    avatarButton.popup.open();
                    return;
                }
                const account = mainItem.accountProxy.defaultAccount;
                if (account && account.core && account.core.voicemailAddress.length > 0)
                    UtilsCpp.createCall(account.core.voicemailAddress);
                else
                    UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("no_voicemail_uri_error_message"), false);
            }

            Repeater {
                model: mainItem.accountProxy

                delegate: Item {
                    id: mwiWatcher

                    required property AccountGui modelData

                    Connections {
                        target: mwiWatcher.modelData && mwiWatcher.modelData.core ? mwiWatcher.modelData.core : null

                        function onShowMwiChanged(): void {
                            voicemail.updateCumulatedMwi();
                        }
                        function onVoicemailAddressChanged(): void {
                            voicemail.updateCumulatedMwi();
                        }
                    }
                }
            }
        }
        PopupButton {
            id: avatarButton

            objectName: "avatarButton"
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(54)
            Layout.preferredHeight: Layout.preferredWidth
            popup.topPadding: Utils.getSizeWithScreenRatio(23)
            popup.bottomPadding: Utils.getSizeWithScreenRatio(23)
            popup.leftPadding: Utils.getSizeWithScreenRatio(24)
            popup.rightPadding: Utils.getSizeWithScreenRatio(24)
            popUpTitle: qsTr("account_list_accessible_name")
            contentItem: Item {
                Avatar {
                    objectName: "defaultAccountAvatar"
                    anchors.fill: parent
                    account: mainItem.accountProxy.defaultAccount
                }
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.color: DefaultStyle.main2_900
                    border.width: Utils.getSizeWithScreenRatio(3)
                    radius: width / 2
                    visible: avatarButton.keyboardFocus
                }
            }
            // The account list is made when it first opens, and kept: a closed list held a third of the layout's
            // objects.
            popup.contentItem: ComponentHost {
                id: accountsHost

                active: false
                sourceComponent: Component {
                    AccountListView {
                        objectName: "accounts"
                        popupId: avatarButton
                        onAddAccountRequest: mainItem.layout.addAccountRequest()
                        onEditAccount: account => {
                            avatarButton.popup.close();
                            mainItem.layout.openAccountSettings(account);
                        }
                    }
                }
            }
        }
        PopupButton {
            id: settingsMenuButton

            // Up and Down walk the shown entries of the menu, wrapping around.
            function focusEntry(entry: Item, reason: int): void {
                if (entry)
                    entry.forceActiveFocus(reason);
            }

            objectName: "settingsMenuButton"
            icon.width: Utils.getSizeWithScreenRatio(24)
            icon.height: Utils.getSizeWithScreenRatio(24)
            popup.width: Utils.getSizeWithScreenRatio(271)
            popup.padding: Utils.getSizeWithScreenRatio(14)
            popUpTitle: qsTr("application_options_accessible_name")
            // The menu's entries are made when it first opens, and kept.
            popup.contentItem: ComponentHost {
                id: settingsMenuHost

                active: false
                sourceComponent: Component {
                    FocusScope {
                        id: popupFocus

                        implicitWidth: settingsButtons.implicitWidth
                        implicitHeight: settingsButtons.implicitHeight
                        Keys.onPressed: event => {
                            if (event.key === Qt.Key_Left || event.key === Qt.Key_Escape) {
                                settingsMenuButton.popup.close();
                                event.accepted = true;
                            }
                        }

                        ColumnLayout {
                            id: settingsButtons

                            anchors.fill: parent
                            spacing: Utils.getSizeWithScreenRatio(16)

                            IconLabelButton {
                                objectName: "accountButton"
                                Keys.onUpPressed: settingsMenuButton.focusEntry(settingsMenuButton.getPreviousItem(0), Qt.BacktabFocusReason)
                                Keys.onDownPressed: settingsMenuButton.focusEntry(settingsMenuButton.getNextItem(0), Qt.TabFocusReason)
                                Layout.fillWidth: true
                                visible: !SettingsCpp.hideAccountSettings
                                icon.source: AppIcons.manageProfile
                                icon.width: Utils.getSizeWithScreenRatio(32)
                                icon.height: Utils.getSizeWithScreenRatio(32)
                                text: qsTr("drawer_menu_manage_account")
                                onClicked: mainItem.layout.openAccountSettings(mainItem.accountProxy.defaultAccount ? mainItem.accountProxy.defaultAccount : mainItem.accountProxy.firstAccount())
                            }
                            IconLabelButton {
                                objectName: "dndButton"
                                Keys.onUpPressed: settingsMenuButton.focusEntry(settingsMenuButton.getPreviousItem(1), Qt.BacktabFocusReason)
                                Keys.onDownPressed: settingsMenuButton.focusEntry(settingsMenuButton.getNextItem(1), Qt.TabFocusReason)
                                Layout.fillWidth: true
                                icon.source: AppIcons.bellDnd
                                icon.width: Utils.getSizeWithScreenRatio(32)
                                icon.height: Utils.getSizeWithScreenRatio(32)
                                text: SettingsCpp.dnd ? qsTr("contact_presence_status_disable_do_not_disturb") : qsTr("contact_presence_status_enable_do_not_disturb")
                                onClicked: {
                                    settingsMenuButton.popup.close();
                                    SettingsCpp.dnd = !SettingsCpp.dnd;
                                }
                            }
                            IconLabelButton {
                                objectName: "settingsButton"
                                Keys.onUpPressed: settingsMenuButton.focusEntry(settingsMenuButton.getPreviousItem(2), Qt.BacktabFocusReason)
                                Keys.onDownPressed: settingsMenuButton.focusEntry(settingsMenuButton.getNextItem(2), Qt.TabFocusReason)
                                Layout.fillWidth: true
                                visible: !SettingsCpp.hideSettings
                                icon.source: AppIcons.settings
                                icon.width: Utils.getSizeWithScreenRatio(32)
                                icon.height: Utils.getSizeWithScreenRatio(32)
                                text: qsTr("settings_title")
                                onClicked: mainItem.layout.openContextualMenuComponent(mainItem.layout.createSettingsPage())
                            }
                            IconLabelButton {
                                objectName: "helpButton"
                                Keys.onUpPressed: settingsMenuButton.focusEntry(settingsMenuButton.getPreviousItem(3), Qt.BacktabFocusReason)
                                Keys.onDownPressed: settingsMenuButton.focusEntry(settingsMenuButton.getNextItem(3), Qt.TabFocusReason)
                                Layout.fillWidth: true
                                icon.source: AppIcons.question
                                icon.width: Utils.getSizeWithScreenRatio(32)
                                icon.height: Utils.getSizeWithScreenRatio(32)
                                text: qsTr("help_title")
                                onClicked: mainItem.layout.openContextualMenuComponent(mainItem.layout.createHelpPage())
                            }
                            IconLabelButton {
                                objectName: "quitButton"
                                Keys.onUpPressed: settingsMenuButton.focusEntry(settingsMenuButton.getPreviousItem(4), Qt.BacktabFocusReason)
                                Keys.onDownPressed: settingsMenuButton.focusEntry(settingsMenuButton.getNextItem(4), Qt.TabFocusReason)
                                Layout.fillWidth: true
                                icon.source: AppIcons.power
                                icon.width: Utils.getSizeWithScreenRatio(32)
                                icon.height: Utils.getSizeWithScreenRatio(32)
                                text: qsTr("help_quit_title")
                                onClicked: {
                                    settingsMenuButton.popup.close();
                                    (UtilsCpp.getMainWindow() as AbstractWindow).showConfirmationLambdaPopup("", qsTr("quit_app_question").arg(ConstantsCpp.ApplicationName), "", function (result) {
                                        if (result) {
                                            console.info("Exiting App from Top Menu");
                                            Qt.quit();
                                        }
                                    });
                                }
                            }
                            Rectangle {
                                Layout.fillWidth: true
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
                                visible: addAccountButton.visible
                                color: DefaultStyle.main2_400
                            }
                            IconLabelButton {
                                id: addAccountButton

                                objectName: "addAccountButton"
                                Keys.onUpPressed: settingsMenuButton.focusEntry(settingsMenuButton.getPreviousItem(6), Qt.BacktabFocusReason)
                                Keys.onDownPressed: settingsMenuButton.focusEntry(settingsMenuButton.getNextItem(6), Qt.TabFocusReason)
                                Layout.fillWidth: true
                                visible: SettingsCpp.maxAccount === 0 || SettingsCpp.maxAccount > mainItem.accountProxy.count
                                icon.source: AppIcons.plusCircle
                                icon.width: Utils.getSizeWithScreenRatio(32)
                                icon.height: Utils.getSizeWithScreenRatio(32)
                                text: qsTr("drawer_menu_add_account")
                                onClicked: mainItem.layout.addAccountRequest()
                            }
                        }
                    }
                }
            }

            Connections {
                target: settingsMenuButton.popup

                function onAboutToShow(): void {
                    settingsMenuHost.active = true;
                }
            }

            MouseArea {
                anchors.fill: parent
                z: settingsMenuButton.z + 1
                acceptedButtons: Qt.RightButton
                onPressAndHold: {
                    debugPopupLoader.active = true;
                    (debugPopupLoader.item as PopupButton).popup.open();
                }
            }
            // Made at the first long press, from its own file.
            Loader {
                id: debugPopupLoader

                active: false
                source: "MainTopBarDebugPopup.qml"
            }
        }
    }
}
