pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import QtCore
import Parlovox
import UtilsCpp
import SettingsCpp

// The account itself: picture, address, display name, international prefix, registration, disconnection, and the
// devices the account service knows. Every change goes to the account at once; nothing waits for a save.
AbstractSettingsLayout {
    id: mainItem

    readonly property AccountGui account: mainItem.model as AccountGui

    width: parent ? parent.width : implicitWidth
    saveButtonVisible: false
    contentModel: [
        {
            "title": qsTr("manage_account_details_title"),
            "subTitle": qsTr("manage_account_details_subtitle"),
            "contentComponent": accountParametersComponent
        },
        {
            "title": qsTr("manage_account_devices_title"),
            "subTitle": qsTr("manage_account_devices_subtitle"),
            "contentComponent": accountDevicesComponent,
            "visible": SettingsCpp.showAccountDevices
        }
    ]

    FileDialog {
        id: fileDialog

        currentFolder: StandardPaths.standardLocations(StandardPaths.PicturesLocation)[0]
        onAccepted: {
            var avatar = UtilsCpp.createAvatar(selectedFile);
            if (avatar.length > 0)
                mainItem.account.core.pictureUri = avatar;
        }
    }

    Component {
        id: accountParametersComponent

        ColumnLayout {
            spacing: Utils.getSizeWithScreenRatio(20)

            Avatar {
                objectName: "avatar"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Utils.getSizeWithScreenRatio(100)
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(100)
                account: mainItem.account
                displayPresence: false
            }
            IconLabelButton {
                objectName: "addPictureButton"
                Layout.alignment: Qt.AlignHCenter
                visible: mainItem.account && mainItem.account.core.pictureUri.length === 0
                style: ButtonStyle.noBackground
                icon.source: AppIcons.camera
                icon.width: Utils.getSizeWithScreenRatio(17)
                icon.height: Utils.getSizeWithScreenRatio(17)
                text: qsTr("manage_account_add_picture")
                onClicked: fileDialog.open()
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: Utils.getSizeWithScreenRatio(5)
                visible: mainItem.account && mainItem.account.core.pictureUri.length > 0

                IconLabelButton {
                    objectName: "editPictureButton"
                    style: ButtonStyle.noBackground
                    icon.source: AppIcons.pencil
                    icon.width: Utils.getSizeWithScreenRatio(17)
                    icon.height: Utils.getSizeWithScreenRatio(17)
                    text: qsTr("manage_account_edit_picture")
                    onClicked: fileDialog.open()
                }
                IconLabelButton {
                    objectName: "removePictureButton"
                    style: ButtonStyle.noBackground
                    icon.source: AppIcons.trashCan
                    icon.width: Utils.getSizeWithScreenRatio(17)
                    icon.height: Utils.getSizeWithScreenRatio(17)
                    text: qsTr("manage_account_remove_picture")
                    onClicked: mainItem.account.core.pictureUri = ""
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Utils.getSizeWithScreenRatio(5)

                Text {
                    text: qsTr("account_settings_sip_address_label").arg(qsTr("sip_address"))
                    font: Typography.p2l
                    color: DefaultStyle.main2_600
                }
                Text {
                    objectName: "sipAddress"
                    Layout.fillWidth: true
                    text: mainItem.account ? mainItem.account.core.identityAddress : ""
                    font: Typography.p1
                    color: DefaultStyle.main2_600
                    wrapMode: Text.WrapAnywhere
                }
                IconLabelButton {
                    objectName: "copyAddressButton"
                    Layout.alignment: Qt.AlignRight
                    style: ButtonStyle.noBackground
                    icon.source: AppIcons.copy
                    onClicked: {
                        if (UtilsCpp.copyToClipboard(mainItem.account.core.identityAddress))
                            UtilsCpp.showInformationPopup(qsTr("copied"), qsTr("account_settings_sip_address_copied_message"), true, UtilsCpp.getMainWindow());
                        else
                            UtilsCpp.showInformationPopup(qsTr("error"), qsTr("account_settings_sip_address_copied_error_message"), false, UtilsCpp.getMainWindow());
                    }
                }
            }
            ColumnLayout {
                Layout.alignment: Qt.AlignLeft
                spacing: Utils.getSizeWithScreenRatio(5)

                Text {
                    text: qsTr("sip_address_display_name")
                    font: Typography.p2l
                    color: DefaultStyle.main2_600
                }
                Text {
                    text: qsTr("sip_address_display_name_explaination")
                    font: Typography.p1
                    color: DefaultStyle.main2_600
                }
            }
            TextField {
                objectName: "displayNameField"
                Layout.alignment: Qt.AlignLeft
                Layout.fillWidth: true
                Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
                backgroundColor: DefaultStyle.grey_100
                initialText: mainItem.account ? mainItem.account.core.displayName : ""
                onEditingFinished: {
                    if (text.length > 0)
                        mainItem.account.core.displayName = text;
                }
            }
            Text {
                text: qsTr("manage_account_international_prefix")
                font: Typography.p2l
                color: DefaultStyle.main2_600
            }
            ComboSetting {
                objectName: "dialPlan"
                Layout.fillWidth: true
                Layout.topMargin: Utils.getSizeWithScreenRatio(15)
                entries: mainItem.account ? mainItem.account.core.dialPlans : []
                textRole: "text"
                flagRole: "flag"
                propertyName: "dialPlan"
                propertyOwnerGui: mainItem.account
            }
            SwitchSetting {
                objectName: "registerSwitch"
                Layout.fillWidth: true
                titleText: mainItem.account ? mainItem.account.core.humaneReadableRegistrationState : ""
                subTitleText: mainItem.account ? mainItem.account.core.humaneReadableRegistrationStateExplained : ""
                propertyName: "registerEnabled"
                propertyOwnerGui: mainItem.account
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Utils.getSizeWithScreenRatio(20)

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Utils.getSizeWithScreenRatio(5)

                    Text {
                        Layout.fillWidth: true
                        text: qsTr("manage_account_delete")
                        font: Typography.p2l
                        wrapMode: Text.WordWrap
                        color: DefaultStyle.danger_500_main
                    }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("manage_account_delete_message")
                        font: Typography.p1
                        wrapMode: Text.WordWrap
                        color: DefaultStyle.main2_500_main
                    }
                }
                BigButton {
                    objectName: "disconnectButton"
                    Layout.alignment: Qt.AlignRight
                    Layout.rightMargin: Utils.getSizeWithScreenRatio(5)
                    style: ButtonStyle.noBackgroundRed
                    icon.source: AppIcons.trashCan
                    onClicked: (UtilsCpp.getMainWindow() as AbstractWindow).showConfirmationLambdaPopup("", qsTr("manage_account_dialog_remove_account_title"), qsTr("manage_account_dialog_remove_account_message"), function (confirmed) {
                        if (confirmed)
                            mainItem.account.core.removeAccount();
                    })
                }
            }
        }
    }

    Component {
        id: accountDevicesComponent

        RoundedPane {
            id: devicesPane

            property bool loading: true
            readonly property AccountDeviceProxy deviceProxy: AccountDeviceProxy {
                // Asked only where the section shows: another service has no device list to give.
                account: SettingsCpp.showAccountDevices ? mainItem.account : null
                onDevicesSet: devicesPane.loading = false
                onRequestError: errorMessage => {
                    devicesPane.loading = false;
                    UtilsCpp.showInformationPopup(qsTr("error"), errorMessage, false, UtilsCpp.getMainWindow());
                }
            }

            Layout.fillWidth: true
            Layout.rightMargin: Utils.getSizeWithScreenRatio(30)
            Layout.topMargin: Utils.getSizeWithScreenRatio(20)
            Layout.bottomMargin: Utils.getSizeWithScreenRatio(4)
            Layout.leftMargin: Utils.getSizeWithScreenRatio(44)
            topPadding: Utils.getSizeWithScreenRatio(21)
            bottomPadding: Utils.getSizeWithScreenRatio(21)
            leftPadding: Utils.getSizeWithScreenRatio(17)
            rightPadding: Utils.getSizeWithScreenRatio(17)
            background: Rectangle {
                color: DefaultStyle.grey_100
                radius: Utils.getSizeWithScreenRatio(15)
            }

            contentItem: ColumnLayout {
                spacing: Utils.getSizeWithScreenRatio(15)

                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: Utils.getSizeWithScreenRatio(60)
                    Layout.preferredHeight: Utils.getSizeWithScreenRatio(60)
                    visible: devicesPane.loading
                }
                Repeater {
                    model: devicesPane.deviceProxy
                    delegate: AccountDeviceRow {
                        onDeleteRequested: device => (UtilsCpp.getMainWindow() as AbstractWindow).showConfirmationLambdaPopup("", qsTr("manage_account_device_remove_confirm_dialog").arg(device.core.deviceName), "", function (confirmed) {
                            if (confirmed)
                                devicesPane.deviceProxy.deleteDevice(device);
                        })
                    }
                }
            }
        }
    }
}
