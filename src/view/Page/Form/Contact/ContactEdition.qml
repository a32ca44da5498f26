pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Parlovox
import UtilsCpp
import SettingsCpp

// The form that creates or changes a contact. It keeps no copy: every edit goes straight into the contact, which
// then reports itself unsaved; Save checks the form and lets the contact save itself, Close undoes the changes.
MainRightPanel {
    id: mainItem

    property FriendGui contact
    //: "Edit contact"
    property string title: qsTr("contact_editor_title")
    //: "Save"
    property string saveButtonText: qsTr("save")

    // Made at the first use: see ContactPictureDialog.
    property var _pictureDialog: null

    signal closeEdition(var redirectAddress)

    function choosePicture(): void {
        if (!_pictureDialog) {
            _pictureDialog = Qt.createComponent("ContactPictureDialog.qml").createObject(mainItem, {
                "objectName": "pictureFileDialog"
            });
            if (!_pictureDialog)
                return;
            _pictureDialog.accepted.connect(() => {
                const avatarPath = UtilsCpp.createAvatar(_pictureDialog.selectedFile);
                if (avatarPath.length > 0)
                    mainItem.contact.core.pictureUri = avatarPath;
            });
        }
        _pictureDialog.parentWindow = mainItem.Window.window;
        _pictureDialog.open();
    }

    // The header's close button: at once when nothing is pending, else after the user agreed to lose the changes.
    function close(): void {
        if (!contact || contact.core.isSaved) {
            closeEdition("");
            return;
        }
        //: "Changes will be discarded. Do you wish to continue?"
        (mainItem.Window.window as AbstractWindow).showConfirmationLambdaPopup("", qsTr("contact_editor_dialog_cancel_change_message"), "",
                                               function (confirmed) {
                                                   if (confirmed) {
                                                       mainItem.contact.core.undo();
                                                       mainItem.closeEdition("");
                                                   }
                                               });
    }

    // Runs once the edit that lost focus to the save button has reached the contact.
    function checkAndSave(): void {
        const core = contact.core;
        if (core.givenName.length === 0 && core.organization.length === 0) {
            //: "Please enter a first name or a company name"
            givenName.errorMessage = qsTr("contact_editor_mandatory_first_name_or_company_not_filled");
            return;
        }
        if (addressesList.count === 0 && phoneNumberList.count === 0) {
            //: "Please enter a SIP address or phone number"
            addressesErrorText.setText(qsTr("contact_editor_mandatory_address_or_number_not_filled"));
            return;
        }
        core.save();
    }

    Connections {
        enabled: !!mainItem.contact
        target: mainItem.contact ? mainItem.contact.core : null

        function onIsSavedChanged() {
            if (mainItem.contact.core.isSaved)
                mainItem.closeEdition(mainItem.contact.core.defaultFullAddress);
        }
    }

    headerContentItem: RowLayout {
        Text {
            objectName: "editionTitle"
            text: mainItem.title
            font.pixelSize: Utils.getSizeWithScreenRatio(20)
            font.weight: Typography.h4.weight
        }
        Item {
            Layout.fillWidth: true
        }
        Button {
            objectName: "closeEditionButton"
            style: ButtonStyle.noBackground
            Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
            Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
            icon.source: AppIcons.closeX
            icon.width: Utils.getSizeWithScreenRatio(24)
            icon.height: Utils.getSizeWithScreenRatio(24)
            //: "Close %1"
            Accessible.name: qsTr("close_accessible_name").arg(mainItem.title)
            onClicked: mainItem.close()
        }
    }

    content: ContactLayout {
        id: contactLayoutItem

        objectName: "contactLayout"
        anchors.fill: parent
        contact: mainItem.contact

        button.objectName: "saveButton"
        button.text: mainItem.saveButtonText
        // The save button leaves Up unhandled, so it reaches the frame.
        Keys.onUpPressed: event => {
            if (button.activeFocus) {
                phoneNumberInput.forceActiveFocus(Qt.BacktabFocusReason);
                event.accepted = true;
            } else {
                event.accepted = false;
            }
        }

        Connections {
            target: contactLayoutItem.button

            function onClicked() {
                contactLayoutItem.button.forceActiveFocus();
                saveDelay.restart();
            }
        }

        Timer {
            id: saveDelay

            interval: 200
            repeat: false
            onTriggered: mainItem.checkAndSave()
        }

        bannerContent: [
            IconLabelButton {
                id: addPictureButton

                objectName: "addPictureButton"
                Layout.preferredWidth: implicitWidth
                visible: !mainItem.contact || mainItem.contact.core.pictureUri.length === 0
                icon.source: AppIcons.camera
                //: "Add an image"
                text: qsTr("contact_editor_add_image_label")
                textSize: Typography.h4.pixelSize
                textWeight: Typography.h4.weight
                textColor: DefaultStyle.main2_700
                hoveredTextColor: DefaultStyle.main2_800
                pressedTextColor: DefaultStyle.main2_900
                KeyNavigation.down: editButton.visible ? editButton as Item : givenNameEdit as Item
                onClicked: mainItem.choosePicture()
            },
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: Utils.getSizeWithScreenRatio(32)
                visible: !!mainItem.contact && mainItem.contact.core.pictureUri.length > 0

                IconLabelButton {
                    id: editButton

                    objectName: "editPictureButton"
                    Layout.preferredWidth: implicitWidth
                    icon.source: AppIcons.pencil
                    //: "Edit"
                    text: qsTr("contact_details_edit")
                    textSize: Typography.h4.pixelSize
                    textWeight: Typography.h4.weight
                    textColor: DefaultStyle.main2_700
                    hoveredTextColor: DefaultStyle.main2_800
                    pressedTextColor: DefaultStyle.main2_900
                    //: "Edit contact image"
                    Accessible.name: qsTr("edit_contact_image_accessible_name")
                    KeyNavigation.right: removeButton
                    onClicked: mainItem.choosePicture()
                }
                IconLabelButton {
                    id: removeButton

                    objectName: "removePictureButton"
                    Layout.preferredWidth: implicitWidth
                    icon.source: AppIcons.trashCan
                    //: "Delete"
                    text: qsTr("contact_details_delete")
                    textSize: Typography.h4.pixelSize
                    textWeight: Typography.h4.weight
                    textColor: DefaultStyle.main2_700
                    hoveredTextColor: DefaultStyle.main2_800
                    pressedTextColor: DefaultStyle.main2_900
                    //: "Delete contact image"
                    Accessible.name: qsTr("delete_contact_image_accessible_name")
                    KeyNavigation.left: editButton
                    onClicked: mainItem.contact.core.pictureUri = ""
                }
            },
            Item {
                Layout.fillWidth: true
            }
        ]

        content: Flickable {
            id: editionLayout

            signal ensureVisibleRequested(Item item)

            function ensureVisible(r: Item): void {
                if (contentY >= r.y)
                    contentY = r.y;
                else if (contentY + height <= r.y + r.height)
                    contentY = r.y + r.height - height;
            }

            function connectOnce(sig: var, slot: var): void {
                const once = function () {
                    slot.apply(null, arguments);
                    sig.disconnect(once);
                };
                sig.connect(once);
            }

            objectName: "editionLayout"
            width: parent ? parent.width : 0
            contentWidth: Math.min(parent ? parent.width : 0, Utils.getSizeWithScreenRatio(421))
            contentHeight: formColumn.implicitHeight
            contentY: 0

            Control.ScrollBar.vertical: ScrollBar {
                anchors.right: parent.right
                visible: editionLayout.contentHeight > editionLayout.height
            }

            MouseArea {
                anchors.fill: parent
                onClicked: editionLayout.forceActiveFocus()
            }

            ColumnLayout {
                id: formColumn

                anchors.left: parent.left
                anchors.right: parent.right
                spacing: Utils.getSizeWithScreenRatio(20)

                FormItemLayout {
                    id: givenName

                    objectName: "givenName"
                    Layout.fillWidth: true
                    enableErrorText: true
                    //: "First name"
                    label: qsTr("contact_editor_first_name")
                    contentItem: TextField {
                        id: givenNameEdit

                        objectName: "givenNameEdit"
                        Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
                        initialText: mainItem.contact ? mainItem.contact.core.givenName : ""
                        backgroundColor: DefaultStyle.grey_0
                        backgroundBorderColor: givenName.errorTextVisible ? DefaultStyle.danger_500_main : DefaultStyle.grey_200
                        Accessible.name: qsTr("contact_editor_first_name")
                        KeyNavigation.up: editButton.visible ? editButton : addPictureButton
                        KeyNavigation.down: nameTextField
                        onTextEdited: mainItem.contact.core.givenName = text
                    }
                }
                FormItemLayout {
                    Layout.fillWidth: true
                    //: "Last name"
                    label: qsTr("contact_editor_last_name")
                    contentItem: TextField {
                        id: nameTextField

                        objectName: "familyNameEdit"
                        initialText: mainItem.contact ? mainItem.contact.core.familyName : ""
                        backgroundColor: DefaultStyle.grey_0
                        Accessible.name: qsTr("contact_editor_last_name")
                        KeyNavigation.up: givenNameEdit
                        KeyNavigation.down: companyTextField
                        onTextEdited: mainItem.contact.core.familyName = text
                    }
                }
                FormItemLayout {
                    Layout.fillWidth: true
                    //: "Company"
                    label: qsTr("contact_editor_company")
                    contentItem: TextField {
                        id: companyTextField

                        objectName: "companyEdit"
                        initialText: mainItem.contact ? mainItem.contact.core.organization : ""
                        backgroundColor: DefaultStyle.grey_0
                        Accessible.name: qsTr("contact_editor_company")
                        KeyNavigation.up: nameTextField
                        KeyNavigation.down: jobTextField
                        onTextEdited: mainItem.contact.core.organization = text
                    }
                }
                FormItemLayout {
                    Layout.fillWidth: true
                    //: "Job"
                    label: qsTr("contact_editor_job_title")
                    contentItem: TextField {
                        id: jobTextField

                        objectName: "jobEdit"
                        initialText: mainItem.contact ? mainItem.contact.core.job : ""
                        backgroundColor: DefaultStyle.grey_0
                        Accessible.name: qsTr("contact_editor_job_title")
                        KeyNavigation.up: companyTextField
                        Keys.onDownPressed: event => {
                            if (addressesList.count > 0)
                                addressesList.itemAt(0).forceActiveFocus(Qt.TabFocusReason);
                            else
                                newAddressTextField.forceActiveFocus(Qt.TabFocusReason);
                            event.accepted = true;
                        }
                        onTextEdited: mainItem.contact.core.job = text
                    }
                }
                Repeater {
                    id: addressesList

                    model: VariantList {
                        model: mainItem.contact ? mainItem.contact.core.addresses : []
                    }
                    delegate: FormItemLayout {
                        id: addressRow

                        required property var modelData
                        required property int index

                        objectName: "addressRow"
                        label: modelData.label
                        contentItem: RowLayout {
                            id: addressLayout

                            // Up and Down leave the row for the one before or after it, or for the fields around the
                            // list.
                            function updateFocus(event: KeyEvent): void {
                                if (event.key === Qt.Key_Up) {
                                    if (addressRow.index > 0)
                                        addressesList.itemAt(addressRow.index - 1).forceActiveFocus(Qt.BacktabFocusReason);
                                    else
                                        jobTextField.forceActiveFocus(Qt.BacktabFocusReason);
                                    event.accepted = true;
                                } else if (event.key === Qt.Key_Down) {
                                    if (addressRow.index < addressesList.count - 1)
                                        addressesList.itemAt(addressRow.index + 1).forceActiveFocus(Qt.TabFocusReason);
                                    else
                                        newAddressTextField.forceActiveFocus(Qt.TabFocusReason);
                                    event.accepted = true;
                                }
                            }

                            spacing: Utils.getSizeWithScreenRatio(10)

                            TextField {
                                id: addressTextField

                                property string _initialText: addressRow.modelData.address

                                objectName: "addressTextField"
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(421)
                                Layout.preferredHeight: height
                                initialText: SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(_initialText) : _initialText
                                backgroundColor: DefaultStyle.grey_0
                                focus: true
                                //: "SIP address number %1"
                                Accessible.name: qsTr("sip_address_number_accessible_name").arg(addressRow.index + 1)
                                Keys.onUpPressed: event => addressLayout.updateFocus(event)
                                Keys.onDownPressed: event => addressLayout.updateFocus(event)
                                Keys.onRightPressed: event => {
                                    removeAddressButton.forceActiveFocus(Qt.TabFocusReason);
                                    event.accepted = false;
                                }
                                // An unchanged field is not handed back: with the user part shown, that would move
                                // the address to the default domain.
                                onEditingFinished: {
                                    if (text.length > 0 && text !== initialText)
                                        mainItem.contact.core.setAddressAt(addressRow.index, qsTr("sip_address"), text);
                                }
                            }
                            Button {
                                id: removeAddressButton

                                objectName: "removeAddressButton"
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                                Layout.alignment: Qt.AlignVCenter
                                icon.source: AppIcons.closeX
                                icon.width: Utils.getSizeWithScreenRatio(24)
                                icon.height: Utils.getSizeWithScreenRatio(24)
                                style: ButtonStyle.noBackground
                                //: "Remove SIP address %1"
                                Accessible.name: qsTr("remove_sip_address_accessible_name").arg(addressTextField.text)
                                Keys.onUpPressed: event => addressLayout.updateFocus(event)
                                Keys.onDownPressed: event => addressLayout.updateFocus(event)
                                Keys.onLeftPressed: event => {
                                    addressTextField.forceActiveFocus(Qt.BacktabFocusReason);
                                    event.accepted = false;
                                }
                                onClicked: mainItem.contact.core.removeAddress(addressRow.index)
                            }
                        }
                    }
                }
                FormItemLayout {
                    id: newAddressSipTextField

                    Layout.fillWidth: true
                    //: "SIP address"
                    label: qsTr("sip_address")
                    onYChanged: editionLayout.ensureVisibleRequested(newAddressSipTextField)
                    contentItem: TextField {
                        id: newAddressTextField

                        objectName: "newAddressTextField"
                        backgroundColor: DefaultStyle.grey_0
                        //: "New SIP address"
                        Accessible.name: qsTr("new_sip_address_accessible_name")
                        Keys.onUpPressed: event => {
                            if (addressesList.count > 0)
                                addressesList.itemAt(addressesList.count - 1).forceActiveFocus(Qt.BacktabFocusReason);
                            else
                                jobTextField.forceActiveFocus(Qt.BacktabFocusReason);
                            event.accepted = true;
                        }
                        Keys.onDownPressed: event => {
                            if (phoneNumberList.count > 0)
                                phoneNumberList.itemAt(0).forceActiveFocus(Qt.TabFocusReason);
                            else
                                phoneNumberInputTextField.forceActiveFocus(Qt.TabFocusReason);
                            event.accepted = true;
                        }
                        onEditingFinished: {
                            if (text.length > 0)
                                mainItem.contact.core.appendAddress(text);
                            text = "";
                            editionLayout.connectOnce(editionLayout.ensureVisibleRequested, editionLayout.ensureVisible);
                        }
                    }
                }
                Repeater {
                    id: phoneNumberList

                    model: VariantList {
                        model: mainItem.contact ? mainItem.contact.core.phoneNumbers : []
                    }
                    delegate: FormItemLayout {
                        id: phoneRow

                        required property var modelData
                        required property int index

                        objectName: "phoneRow"
                        label: modelData.label
                        contentItem: RowLayout {
                            id: phoneNumberLayout

                            function updateFocus(event: KeyEvent): void {
                                if (event.key === Qt.Key_Up) {
                                    if (phoneRow.index > 0)
                                        phoneNumberList.itemAt(phoneRow.index - 1).forceActiveFocus(Qt.BacktabFocusReason);
                                    else
                                        newAddressTextField.forceActiveFocus(Qt.BacktabFocusReason);
                                    event.accepted = true;
                                } else if (event.key === Qt.Key_Down) {
                                    if (phoneRow.index < phoneNumberList.count - 1)
                                        phoneNumberList.itemAt(phoneRow.index + 1).forceActiveFocus(Qt.TabFocusReason);
                                    else
                                        phoneNumberInputTextField.forceActiveFocus(Qt.TabFocusReason);
                                    event.accepted = true;
                                }
                            }

                            spacing: Utils.getSizeWithScreenRatio(10)

                            TextField {
                                id: phoneTextField

                                objectName: "phoneTextField"
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(421)
                                Layout.preferredHeight: height
                                initialText: phoneRow.modelData.address
                                backgroundColor: DefaultStyle.grey_0
                                focus: true
                                //: "Phone number number %1"
                                Accessible.name: qsTr("phone_number_number_accessible_name").arg(phoneRow.index + 1)
                                KeyNavigation.right: removePhoneButton
                                Keys.onUpPressed: event => phoneNumberLayout.updateFocus(event)
                                Keys.onDownPressed: event => phoneNumberLayout.updateFocus(event)
                                onEditingFinished: {
                                    if (text.length > 0)
                                        mainItem.contact.core.setPhoneNumberAt(phoneRow.index, qsTr("phone"), text);
                                }
                            }
                            Button {
                                id: removePhoneButton

                                objectName: "removePhoneButton"
                                Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
                                Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
                                Layout.alignment: Qt.AlignVCenter
                                icon.source: AppIcons.closeX
                                icon.width: Utils.getSizeWithScreenRatio(24)
                                icon.height: Utils.getSizeWithScreenRatio(24)
                                style: ButtonStyle.noBackground
                                //: "Remove phone number %1"
                                Accessible.name: qsTr("remove_phone_number_accessible_name").arg(phoneTextField.text)
                                KeyNavigation.left: phoneTextField
                                Keys.onUpPressed: event => phoneNumberLayout.updateFocus(event)
                                Keys.onDownPressed: event => phoneNumberLayout.updateFocus(event)
                                onClicked: mainItem.contact.core.removePhoneNumber(phoneRow.index)
                            }
                        }
                    }
                }
                FormItemLayout {
                    id: phoneNumberInput

                    Layout.fillWidth: true
                    //: "Phone"
                    label: qsTr("phone")
                    onYChanged: editionLayout.ensureVisibleRequested(phoneNumberInput)
                    contentItem: TextField {
                        id: phoneNumberInputTextField

                        objectName: "phoneNumberInputTextField"
                        backgroundColor: DefaultStyle.grey_0
                        //: "New phone number"
                        Accessible.name: qsTr("new_phone_number_accessible_name")
                        Keys.onUpPressed: event => {
                            if (phoneNumberList.count > 0)
                                phoneNumberList.itemAt(phoneNumberList.count - 1).forceActiveFocus(Qt.BacktabFocusReason);
                            else
                                newAddressTextField.forceActiveFocus(Qt.BacktabFocusReason);
                            event.accepted = true;
                        }
                        Keys.onDownPressed: event => {
                            if (contactLayoutItem.button.enabled)
                                contactLayoutItem.button.forceActiveFocus(Qt.TabFocusReason);
                            else
                                givenNameEdit.forceActiveFocus(Qt.TabFocusReason);
                            event.accepted = true;
                        }
                        onEditingFinished: {
                            if (text.length > 0)
                                mainItem.contact.core.appendPhoneNumber(phoneNumberInput.label, text);
                            text = "";
                            editionLayout.connectOnce(editionLayout.ensureVisibleRequested, editionLayout.ensureVisible);
                        }
                    }
                }
                TemporaryText {
                    id: addressesErrorText

                    objectName: "addressesErrorText"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    onTextChanged: {
                        if (addressesErrorText.text.length > 0)
                            editionLayout.ensureVisible(addressesErrorText);
                    }
                }
                Item {
                    Layout.fillHeight: true
                }
            }
        }
    }
}
