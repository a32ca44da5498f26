pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// The contacts tab: every contact with its search on the left; on the right the selected contact's details, or the
// editor, alone or over the details. Contacts are created here, edited, verified, shared and deleted.
AbstractMainPage {
    id: mainItem

    property FriendGui selectedContact
    property string initialFriendToDisplay
    readonly property bool leftPanelEnabled: !rightPanelStackView.currentItem
                                             || rightPanelStackView.currentItem.objectName !== "contactEdition"

    function goToContactDetails(): void {
        if (!selectedContact) {
            rightPanelStackView.clear();
            return;
        }
        const bottom = rightPanelStackView.get(0);
        if (bottom && bottom.objectName === "contactDetail") {
            rightPanelStackView.pop(bottom);
        } else if (rightPanelStackView.depth > 0) {
            rightPanelStackView.replace(null, contactDetail);
        } else {
            rightPanelStackView.push(contactDetail);
        }
    }

    function createContact(name: string, address: string): void {
        if (!leftPanelEnabled)
            return;
        const friendGui = Qt.createQmlObject('import Parlovox; FriendGui {}', mainItem) as FriendGui;
        friendGui.core.givenName = UtilsCpp.getGivenNameFromFullName(name);
        friendGui.core.familyName = UtilsCpp.getFamilyNameFromFullName(name);
        friendGui.core.appendAddress(address);
        pushEditor({
                                     "contact": friendGui,
                                     //: "New contact"
                                     "title": qsTr("contact_new_title"),
                                     //: "Create"
                                     "saveButtonText": qsTr("create")
                                 });
    }

    // The form is compiled at its first use: most starts show the list and never open it.
    function pushEditor(properties) {
        _pushing = true;
        const url = Qt.resolvedUrl("../../Form/Contact/ContactEdition.qml");
        const editor = rightPanelStackView.push(url, Object.assign({"objectName": "contactEdition"}, properties));
        editor.closeEdition.connect(redirectAddress => {
            mainItem.goToContactDetails();
            if (redirectAddress)
                mainItem.initialFriendToDisplay = redirectAddress;
        });
        _pushing = false;
    }

    function editContact(friendGui: FriendGui): void {
        pushEditor({
                                     "contact": friendGui,
                                     //: "Edit contact"
                                     "title": qsTr("contact_edit_title"),
                                     //: "Save"
                                     "saveButtonText": qsTr("save")
                                 });
    }

    function deleteContact(contact: FriendGui): void {
        if (!contact)
            return;
        const window = UtilsCpp.getMainWindow() as AbstractWindow;
        //: "Delete %1?"
        window.showConfirmationLambdaPopup(qsTr("contact_dialog_delete_title").arg(contact.core.fullName),
                                           //: "This contact will be permanently deleted."
                                           qsTr("contact_dialog_delete_message"), "", function (confirmed) {
                                               if (!confirmed)
                                                   return;
                                               reportRemoval(contact);
                                               contact.core.remove();
                                               contactList.resetSelections();
                                           });
    }

    function selectInitialFriend(): void {
        if (initialFriendToDisplay.length > 0 && contactList.selectContact(initialFriendToDisplay) !== -1)
            initialFriendToDisplay = "";
    }

    //: "Add a contact"
    noItemButtonText: qsTr("contacts_add")
    //: "No contact at the moment"
    emptyListText: qsTr("contacts_list_empty")
    newItemIconSource: AppIcons.plusCircle
    // Off while a panel is pushed, so that the stack is shown before the panel is made in it.
    property bool _pushing: false

    showDefaultItem: !_pushing && rightPanelStackView.depth === 0 && !contactList.haveContacts && searchBar.text.length === 0

    onNoItemButtonPressed: createContact("", "")
    onSelectedContactChanged: {
        if (rightPanelStackView.currentItem && rightPanelStackView.currentItem.objectName === "contactEdition")
            return;
        console.debug("selected contact changed, go to contact details");
        goToContactDetails();
    }
    onInitialFriendToDisplayChanged: {
        if (initialFriendToDisplay.length === 0)
            return;
        if (contactList.selectContact(initialFriendToDisplay) !== -1)
            initialFriendToDisplay = "";
        else
            console.warn("Abstract not selected yet: ", initialFriendToDisplay);
    }
    onVisibleChanged: {
        if (!visible) {
            rightPanelStackView.clear();
            contactList.resetSelections();
        }
    }

    // The toast, or the error popup, waits for the engine's word on the removal. Each removal has its own report,
    // so that one asked before the last answer keeps its own; the handle held here keeps its contact alive until then.
    function reportRemoval(contact: FriendGui): void {
        const core = contact.core;
        const name = core.fullName;
        let confirmed, failed;
        const waiting = function (problem) {
            UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
                                          //: "%1 will be deleted once the address book server takes it: %2"
                                          qsTr("contact_deletion_waiting_message").arg(name).arg(problem), false);
        };
        const done = function () {
            contact.core.removalConfirmed.disconnect(confirmed);
            contact.core.removalFailed.disconnect(failed);
            contact.core.removalWaiting.disconnect(waiting);
        };
        confirmed = function () {
            done();
            //: "Contact deleted"
            UtilsCpp.showInformationPopup(qsTr("contact_deleted_toast"),
                                          //: "%1 has been deleted"
                                          qsTr("contact_deleted_message").arg(name), true);
        };
        failed = function (problem) {
            done();
            UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
                                          problem.length > 0
                                          //: "%1 could not be deleted: %2"
                                          ? qsTr("contact_not_deleted_reason_message").arg(name).arg(problem)
                                          //: "%1 could not be deleted"
                                          : qsTr("contact_not_deleted_message").arg(name), false);
        };
        core.removalConfirmed.connect(confirmed);
        core.removalFailed.connect(failed);
        core.removalWaiting.connect(waiting);
    }

    component ActionsButtons: RowLayout {
        id: actions

        property FriendGui contact
        // Where the window's address chooser opens for a contact with several addresses.
        property Item chooserParent

        spacing: Utils.getSizeWithScreenRatio(58)

        LabelButton {
            objectName: "callAction"
            button.icon.source: AppIcons.phone
            button.icon.width: Utils.getSizeWithScreenRatio(24)
            button.icon.height: Utils.getSizeWithScreenRatio(24)
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(56)
            //: "Call"
            label: qsTr("contact_call_action")
            button.onClicked: (actions.Window.window as AbstractWindow).startCallWithContact(actions.contact, false, actions.chooserParent)
        }
        LabelButton {
            objectName: "messageAction"
            visible: !SettingsCpp.disableChatFeature
            button.icon.source: AppIcons.chatTeardropText
            button.icon.width: Utils.getSizeWithScreenRatio(24)
            button.icon.height: Utils.getSizeWithScreenRatio(24)
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(56)
            //: "Message"
            label: qsTr("contact_message_action")
            button.onClicked: {
                console.debug("[ContactLayout] Open conversation");
                (actions.Window.window as AbstractWindow).sendMessageToContact(actions.contact, null);
            }
        }
        LabelButton {
            objectName: "videoCallAction"
            visible: SettingsCpp.videoEnabled
            button.icon.source: AppIcons.videoCamera
            button.icon.width: Utils.getSizeWithScreenRatio(24)
            button.icon.height: Utils.getSizeWithScreenRatio(24)
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(56)
            //: "Video call"
            label: qsTr("contact_video_call_action")
            button.onClicked: (actions.Window.window as AbstractWindow).startCallWithContact(actions.contact, true, actions.chooserParent)
        }
    }

    leftPanelContent: FocusScope {
        id: leftPanel

        property real leftMargin: Utils.getSizeWithScreenRatio(45)
        property real rightMargin: Utils.getSizeWithScreenRatio(39)

        objectName: "contactLeftPanel"
        Layout.fillWidth: true
        Layout.fillHeight: true

        RowLayout {
            id: title

            spacing: Utils.getSizeWithScreenRatio(16)
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: leftPanel.leftMargin
            anchors.rightMargin: leftPanel.rightMargin

            Text {
                Layout.fillWidth: true
                //: "Contacts"
                text: qsTr("bottom_navigation_contacts_label")
                maximumLineCount: 1
                color: DefaultStyle.main2_700
                font.pixelSize: Typography.h2.pixelSize
                font.weight: Typography.h2.weight
            }
            Button {
                id: createContactButton

                objectName: "createContactButton"
                visible: mainItem.leftPanelEnabled
                style: ButtonStyle.noBackground
                icon.source: AppIcons.plusCircle
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(28)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
                icon.width: Utils.getSizeWithScreenRatio(28)
                icon.height: Utils.getSizeWithScreenRatio(28)
                //: "Create new contact"
                Accessible.name: qsTr("create_contact_accessible_name")
                KeyNavigation.down: searchBar
                onClicked: mainItem.createContact("", "")
            }
        }

        ColumnLayout {
            anchors.top: title.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: leftPanel.leftMargin
            spacing: Utils.getSizeWithScreenRatio(38)
            enabled: mainItem.leftPanelEnabled

            SearchBar {
                id: searchBar

                objectName: "contactSearchBar"
                visible: contactList.haveContacts || text.length !== 0
                Layout.rightMargin: leftPanel.rightMargin
                Layout.topMargin: Utils.getSizeWithScreenRatio(18)
                Layout.fillWidth: true
                //: "Find contact"
                placeholderText: qsTr("search_bar_look_for_contact_text")
                KeyNavigation.up: createContactButton
                KeyNavigation.down: contactList
            }
            ColumnLayout {
                id: content

                spacing: Utils.getSizeWithScreenRatio(15)

                Text {
                    objectName: "contactListEmptyText"
                    visible: !contactList.loading && !contactList.haveContacts
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: Utils.getSizeWithScreenRatio(137)
                    font.pixelSize: Typography.h4.pixelSize
                    font.weight: Typography.h4.weight
                    //: "No result…" / "No contact at the moment"
                    text: searchBar.text.length !== 0 ? qsTr("list_filter_no_result_found") : qsTr("contact_list_empty")
                }
                AllContactListView {
                    id: contactList

                    objectName: "contactList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(8)
                    searchBarText: searchBar.text
                    hideSuggestions: true
                    sourceFlags: ParlovoxEnums.MagicSearchSource.Friends | ParlovoxEnums.MagicSearchSource.FavoriteFriends
                                 | ParlovoxEnums.MagicSearchSource.LdapServers | ParlovoxEnums.MagicSearchSource.RemoteCardDAV
                    onHighlightedContactChanged: mainItem.selectedContact = highlightedContact
                    onContactDeletionRequested: contact => mainItem.deleteContact(contact)
                    onLoadingChanged: {
                        if (!loading && mainItem.initialFriendToDisplay.length !== 0)
                            Qt.callLater(mainItem.selectInitialFriend);
                    }
                }
            }
        }
    }

    // The device question and the trust help are made when first asked for, and kept.
    property Dialog _verifyDevicePopup: null
    property Dialog _trustInfoDialog: null

    function verifyDevicePopup(): Dialog {
        if (!_verifyDevicePopup)
            _verifyDevicePopup = verifyDevicePopupComponent.createObject(mainItem) as Dialog;
        return _verifyDevicePopup;
    }

    function trustInfoDialog(): Dialog {
        if (!_trustInfoDialog)
            _trustInfoDialog = trustInfoDialogComponent.createObject(mainItem) as Dialog;
        return _trustInfoDialog;
    }

    Component {
        id: verifyDevicePopupComponent

        Dialog {
            id: verifyDevicePopup

            property string deviceName
            property string deviceAddress

            objectName: "verifyDevicePopup"
            parent: mainItem
            width: Utils.getSizeWithScreenRatio(637)
            modal: true
            closePolicy: Control.Popup.CloseOnEscape
            //: "Increase trust level"
            title: qsTr("contact_dialog_devices_trust_popup_title")
            //: "To raise the trust level, call the contact's devices and validate a code. Call the device %1?"
            text: qsTr("contact_dialog_devices_trust_popup_message").arg(deviceName)
            onAboutToHide: neverDisplayAgainCheckbox.checked = false
            buttons: RowLayout {
                RowLayout {
                    spacing: Utils.getSizeWithScreenRatio(7)

                    CheckBox {
                        id: neverDisplayAgainCheckbox

                        objectName: "neverDisplayAgainCheckbox"
                    }
                    Text {
                        //: "Do not show again"
                        text: qsTr("popup_do_not_show_again")
                        font.pixelSize: Utils.getSizeWithScreenRatio(14)

                        MouseArea {
                            anchors.fill: parent
                            onClicked: neverDisplayAgainCheckbox.toggle()
                        }
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                RowLayout {
                    spacing: Utils.getSizeWithScreenRatio(15)

                    BigButton {
                        objectName: "verifyCancelButton"
                        style: ButtonStyle.secondary
                        //: "Cancel"
                        text: qsTr("cancel")
                        onClicked: verifyDevicePopup.close()
                    }
                    BigButton {
                        objectName: "verifyCallButton"
                        style: ButtonStyle.main
                        //: "Call"
                        text: qsTr("dialog_call")
                        onClicked: {
                            SettingsCpp.setDisplayDeviceCheckConfirmation(!neverDisplayAgainCheckbox.checked);
                            UtilsCpp.createCall(verifyDevicePopup.deviceAddress, {}, ParlovoxEnums.MediaEncryption.Zrtp);
                            verifyDevicePopup.close();
                        }
                    }
                }
            }
        }
    }

    Component {
        id: trustInfoDialogComponent

        Dialog {
            id: trustInfoDialog

            objectName: "trustInfoDialog"
            parent: mainItem
            width: Utils.getSizeWithScreenRatio(637)
            modal: true
            closePolicy: Control.Popup.CloseOnEscape
            //: "Trust level"
            title: qsTr("contact_dialog_devices_trust_help_title")
            //: "Verify your contact's devices to be sure that your communications are secure and uncompromised. Once all are verified, you reach the maximum trust level."
            text: qsTr("contact_dialog_devices_trust_help_message")
            content: RowLayout {
                spacing: Utils.getSizeWithScreenRatio(50)
                Layout.alignment: Qt.AlignHCenter

                Avatar {
                    displayNameVal: "A C"
                    displayPresence: false
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                }
                EffectImage {
                    imageSource: AppIcons.arrowRight
                    colorizationColor: DefaultStyle.main2_600
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                }
                Avatar {
                    displayNameVal: "A C"
                    displayPresence: false
                    secured: true
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
                }
            }
            buttons: Button {
                objectName: "trustInfoOkButton"
                style: ButtonStyle.main
                leftPadding: Utils.getSizeWithScreenRatio(30)
                rightPadding: Utils.getSizeWithScreenRatio(30)
                //: "Ok"
                text: qsTr("dialog_ok")
                onClicked: trustInfoDialog.close()
            }
        }
    }

    Component {
        id: contactDetail

        Item {
            id: detailRoot

            objectName: "contactDetail"
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0

            readonly property FriendGui contact: mainItem.selectedContact
            readonly property bool _editable: !!contact && contact.core.isStored && !contact.core.readOnly

            ContactLayout {
                id: detailLayout

                property string contactName: contact && contact.core ? contact.core.fullName : ""

                anchors.fill: parent
                contact: mainItem.selectedContact
                button.objectName: "editContactButton"
                //: "Edit"
                button.text: qsTr("contact_details_edit")
                button.icon.source: AppIcons.pencil
                button.style: ButtonStyle.tertiary
                button.color: DefaultStyle.main1_100
                button.visible: detailRoot._editable
                button.onClicked: mainItem.editContact(mainItem.selectedContact)

                bannerContent: [
                    ColumnLayout {
                        spacing: 0
                        Layout.fillWidth: true

                        Text {
                            objectName: "contactName"
                            Layout.fillWidth: true
                            text: UtilsCpp.encodeEmojiToQmlRichFormat(Utils.unscapeHtml(detailLayout.contactName))
                            textFormat: Text.RichText
                            maximumLineCount: 1
                            wrapMode: Text.NoWrap
                            font.pixelSize: Typography.h2.pixelSize
                            font.weight: Typography.h2.weight
                            font.capitalization: Font.Capitalize
                        }
                        Text {
                            objectName: "contactPresence"
                            visible: !!detailLayout.contact
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: detailLayout.contact ? detailLayout.contact.core.presenceStatus : ""
                            color: detailLayout.contact ? detailLayout.contact.core.presenceColor : "transparent"
                            font.pixelSize: Utils.getSizeWithScreenRatio(14)
                        }
                    },
                    ActionsButtons {
                        objectName: "bannerActions"
                        contact: detailLayout.contact
                        chooserParent: mainItem
                        visible: !detailLayout.useVerticalLayout
                    }
                ]
                secondLineContent: ActionsButtons {
                    objectName: "secondLineActions"
                    contact: detailLayout.contact
                    chooserParent: mainItem
                }
                content: Flickable {
                    objectName: "contactDetailFlickable"
                    width: parent ? parent.width : 0
                    contentWidth: parent ? parent.width : 0
                    contentHeight: sections.implicitHeight

                    ColumnLayout {
                        id: sections

                        anchors.left: parent.left
                        anchors.right: parent.right
                        spacing: Utils.getSizeWithScreenRatio(32)

                        ColumnLayout {
                            spacing: Utils.getSizeWithScreenRatio(15)
                            Layout.fillWidth: true

                            DetailLayout {
                                id: infoLayout

                                objectName: "infoLayout"
                                Layout.fillWidth: true
                                //: "Contact details"
                                label: qsTr("contact_details_numbers_and_addresses_title")
                                content: ListView {
                                    id: addrList

                                    objectName: "addrList"
                                    height: contentHeight
                                    implicitHeight: contentHeight
                                    width: parent ? parent.width : 0
                                    clip: true
                                    interactive: false
                                    spacing: Utils.getSizeWithScreenRatio(9)
                                    model: VariantList {
                                        model: detailLayout.contact
                                               ? UtilsCpp.append(detailLayout.contact.core.addresses, detailLayout.contact.core.phoneNumbers)
                                               : []
                                    }
                                    delegate: Item {
                                        id: addressRow

                                        required property var modelData
                                        required property int index
                                        property var listViewModelData: modelData

                                        objectName: "addressRow"
                                        width: addrList.width
                                        height: Utils.getSizeWithScreenRatio(46)

                                        RowLayout {
                                            anchors.fill: parent

                                            ColumnLayout {
                                                Text {
                                                    objectName: "addressLabel"
                                                    text: addressRow.listViewModelData.label
                                                    font: Typography.p2
                                                }
                                                Text {
                                                    objectName: "addressText"
                                                    Layout.fillWidth: true
                                                    text: UtilsCpp.getReadableAddress(SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(addressRow.listViewModelData.address)
                                                                                                                  : addressRow.listViewModelData.address)
                                                    font: Typography.p1
                                                }
                                            }
                                            Item {
                                                Layout.fillWidth: true
                                            }
                                            RoundButton {
                                                objectName: "callAddressButton"
                                                style: ButtonStyle.noBackground
                                                icon.source: AppIcons.phone
                                                //: "Call address %1"
                                                Accessible.name: qsTr("call_adress_accessible_name").arg(addressRow.listViewModelData.address)
                                                onClicked: UtilsCpp.createCall(addressRow.listViewModelData.address)
                                            }
                                        }
                                        Rectangle {
                                            visible: addressRow.index !== addrList.count - 1
                                            anchors.left: parent.left
                                            anchors.right: parent.right
                                            anchors.bottom: parent.bottom
                                            anchors.leftMargin: Utils.getSizeWithScreenRatio(3)
                                            anchors.rightMargin: Utils.getSizeWithScreenRatio(3)
                                            height: Utils.getSizeWithScreenRatio(1)
                                            color: DefaultStyle.main2_200
                                        }
                                    }
                                }
                            }
                            RoundedPane {
                                id: companyPane

                                property string companyText: detailLayout.contact ? detailLayout.contact.core.organization : ""
                                property string jobText: detailLayout.contact ? detailLayout.contact.core.job : ""

                                objectName: "companyPane"
                                Layout.fillWidth: true
                                visible: companyText.length > 0 || jobText.length > 0
                                topPadding: Utils.getSizeWithScreenRatio(17)
                                bottomPadding: Utils.getSizeWithScreenRatio(17)
                                leftPadding: Utils.getSizeWithScreenRatio(20)
                                rightPadding: Utils.getSizeWithScreenRatio(20)
                                contentItem: ColumnLayout {
                                    RowLayout {
                                        objectName: "companyRow"
                                        visible: companyPane.companyText.length > 0

                                        Text {
                                            //: "Company :"
                                            text: qsTr("contact_details_company_name")
                                            font: Typography.p2
                                        }
                                        Text {
                                            objectName: "companyText"
                                            Layout.fillWidth: true
                                            text: companyPane.companyText
                                            font: Typography.p1
                                        }
                                    }
                                    RowLayout {
                                        objectName: "jobRow"
                                        visible: companyPane.jobText.length > 0

                                        Text {
                                            //: "Job :"
                                            text: qsTr("contact_details_job_title")
                                            font: Typography.p2
                                        }
                                        Text {
                                            objectName: "jobText"
                                            Layout.fillWidth: true
                                            text: companyPane.jobText
                                            font: Typography.p1
                                        }
                                    }
                                }
                            }
                        }
                        DetailLayout {
                            objectName: "trustLayout"
                            Layout.fillWidth: true
                            //: "Trust"
                            label: qsTr("contact_details_trust_title")
                            icon: AppIcons.question
                            onTitleIconClicked: {
                                mainItem.trustInfoDialog().open();
                            }
                            content: ColumnLayout {
                                spacing: Utils.getSizeWithScreenRatio(13)

                                Text {
                                    //: "Trust Level - Verified Devices"
                                    text: qsTr("contact_dialog_devices_trust_title")
                                    font: Typography.p2
                                }
                                Text {
                                    objectName: "noDeviceText"
                                    visible: deviceList.count === 0
                                    //: "No device"
                                    text: qsTr("contact_details_no_device_found")
                                }
                                ProgressBar {
                                    objectName: "trustProgressBar"
                                    visible: deviceList.count > 0
                                    Layout.fillWidth: true
                                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
                                    value: detailLayout.contact && deviceList.count > 0
                                           ? detailLayout.contact.core.verifiedDeviceCount / deviceList.count : 0
                                }
                                ListView {
                                    id: deviceList

                                    objectName: "deviceList"
                                    Layout.fillWidth: true
                                    Layout.preferredHeight: Math.min(Utils.getSizeWithScreenRatio(200), contentHeight)
                                    clip: true
                                    spacing: Utils.getSizeWithScreenRatio(16)
                                    model: detailLayout.contact ? detailLayout.contact.core.devices : []
                                    delegate: Item {
                                        id: deviceDelegate

                                        required property var modelData
                                        property var listViewModelData: modelData
                                        //: "Unknown device"
                                        property string deviceName: listViewModelData.name.length !== 0 ? listViewModelData.name
                                                                                                        : qsTr("contact_device_without_name")
                                        readonly property bool verified: listViewModelData.securityLevel === ParlovoxEnums.SecurityLevel.EndToEndEncryptedAndVerified

                                        objectName: "deviceDelegate"
                                        width: deviceList.width
                                        height: Utils.getSizeWithScreenRatio(30)

                                        RowLayout {
                                            anchors.fill: parent

                                            Text {
                                                objectName: "deviceName"
                                                text: deviceDelegate.deviceName
                                                font.pixelSize: Utils.getSizeWithScreenRatio(14)
                                            }
                                            Item {
                                                Layout.fillWidth: true
                                            }
                                            EffectImage {
                                                objectName: "deviceVerifiedMark"
                                                visible: deviceDelegate.verified
                                                imageSource: AppIcons.trusted
                                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(22)
                                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(22)
                                            }
                                            SmallButton {
                                                objectName: "verifyDeviceButton"
                                                visible: !deviceDelegate.verified
                                                icon.source: AppIcons.warningCircle
                                                style: ButtonStyle.tertiary
                                                //: "Verify"
                                                text: qsTr("contact_make_call_check_device_trust")
                                                //: "Verify %1 device"
                                                Accessible.name: qsTr("verify_device_accessible_name").arg(deviceDelegate.deviceName)
                                                onClicked: {
                                                    if (SettingsCpp.getDisplayDeviceCheckConfirmation()) {
                                                        const question = mainItem.verifyDevicePopup();
                                                        question.deviceName = deviceDelegate.deviceName;
                                                        question.deviceAddress = deviceDelegate.listViewModelData.address;
                                                        question.open();
                                                    } else {
                                                        UtilsCpp.createCall(deviceDelegate.listViewModelData.address, {},
                                                                            ParlovoxEnums.MediaEncryption.Zrtp);
                                                    }
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                        DetailLayout {
                            objectName: "actionsLayout"
                            Layout.fillWidth: true
                            //: "Other actions"
                            label: qsTr("contact_details_actions_title")
                            content: ColumnLayout {
                                spacing: Utils.getSizeWithScreenRatio(10)

                                ColumnLayout {
                                    visible: detailRoot._editable
                                    Layout.fillWidth: true

                                    IconLabelButton {
                                        objectName: "editAction"
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(50)
                                        icon.source: AppIcons.pencil
                                        text: qsTr("contact_details_edit")
                                        style: ButtonStyle.noBackground
                                        onClicked: mainItem.editContact(mainItem.selectedContact)
                                    }
                                    Rectangle {
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
                                        color: DefaultStyle.main2_200
                                    }
                                }
                                ColumnLayout {
                                    visible: detailRoot._editable
                                    Layout.fillWidth: true

                                    IconLabelButton {
                                        objectName: "favoriteAction"
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(50)
                                        icon.source: detailLayout.contact && detailLayout.contact.core.starred ? AppIcons.heartFill : AppIcons.heart
                                        //: "Remove from favorites" / "Add to favorites"
                                        text: detailLayout.contact && detailLayout.contact.core.starred
                                              ? qsTr("contact_details_remove_from_favourites") : qsTr("contact_details_add_to_favourites")
                                        style: ButtonStyle.noBackground
                                        onClicked: {
                                            if (mainItem.selectedContact)
                                                mainItem.selectedContact.core.lSetStarred(!mainItem.selectedContact.core.starred);
                                        }
                                    }
                                    Rectangle {
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
                                        color: DefaultStyle.main2_200
                                    }
                                }
                                IconLabelButton {
                                    objectName: "shareAction"
                                    Layout.fillWidth: true
                                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(50)
                                    icon.source: AppIcons.shareNetwork
                                    //: "Share"
                                    text: qsTr("contact_details_share")
                                    style: ButtonStyle.noBackground
                                    onClicked: {
                                        const contact = mainItem.selectedContact;
                                        if (!contact)
                                            return;
                                        const vcard = contact.core.getVCard();
                                        const username = contact.core.givenName + contact.core.familyName;
                                        const filepath = UtilsCpp.createVCardFile(username, vcard);
                                        if (filepath.length === 0)
                                            //: "Error" / "VCard creation failed"
                                            UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
                                                                          qsTr("contact_details_share_error_mesage"), false);
                                        else
                                            //: "VCard created" / "VCard has been saved in %1"
                                            (mainItem.Window.window as AbstractWindow).showInformationPopup(qsTr("contact_details_share_success_title"),
                                                                            qsTr("contact_details_share_success_mesage").arg(filepath), true);
                                        //: "Share contact"
                                        UtilsCpp.shareByEmail(qsTr("contact_details_share_email_title"), vcard, filepath);
                                    }
                                }
                                ColumnLayout {
                                    visible: detailRoot._editable
                                    Layout.fillWidth: true

                                    Rectangle {
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
                                        color: DefaultStyle.main2_200
                                    }
                                    IconLabelButton {
                                        objectName: "deleteAction"
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(50)
                                        icon.source: AppIcons.trashCan
                                        //: "Delete contact"
                                        text: qsTr("contact_details_delete")
                                        style: ButtonStyle.noBackgroundRed
                                        onClicked: mainItem.deleteContact(mainItem.selectedContact)
                                    }
                                }
                            }
                        }
                        Item {
                            Layout.fillHeight: true
                        }
                    }
                }
            }
        }
    }
}
